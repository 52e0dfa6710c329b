#pragma once
// A game that dies right after its start (a missing DLL, mixed 32- and 64-bit files) would
// otherwise vanish without a word: the launcher tells the player what its code means.
#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/launcher_os.h"

namespace qs {

inline constexpr std::uint64_t EARLY_END_MS = 60000;

// True for an NTSTATUS error code (0xC0000000 to 0xCFFFFFFF) other than STATUS_CONTROL_C_EXIT_CODE,
// or CPP_EXCEPTION_CODE, from a game that ended at most EARLY_END_MS after its start and was
// not killed by the chord. A later crash the player has seen, and many games crash on their
// way out.
bool died_at_start(const ProcessEnd& end, bool killed_by_chord);

// True when the catalog has a reason of its own for `code`; else Windows' text is used.
bool has_catalog_reason(std::uint32_t code);

// The box's text: which program ended, its code as 0xC0000135, and a reason with what to do:
// the catalog's, else `windows_text` without its caption line when it has no inserts, else none.
std::string died_at_start_text(std::string_view program, std::uint32_t code, std::uint32_t lang_id,
                               std::string_view windows_text);

}  // namespace qs

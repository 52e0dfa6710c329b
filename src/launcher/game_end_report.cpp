#include "launcher/game_end_report.h"

#include <array>

#include "dialogue/message_catalog.h"
#include "text/integer_text.h"
#include "text/message_inserts.h"

namespace qs {
namespace {

struct Reason {
    std::uint32_t code;
    Message message;
};

constexpr std::array<Reason, 8> kReasons{{
    {0xC0000135, Message::err_game_died_dll},       // a DLL not found
    {0xC0000139, Message::err_game_died_dll},       // an entry point not found
    {0xC000007B, Message::err_game_died_bitness},   // a bad image: 32- and 64-bit mixed
    {0xC000001D, Message::err_game_died_cpu},       // an illegal instruction
    {0xC0000005, Message::err_game_died_crash},     // an access violation
    {0xC0000409, Message::err_game_died_fault},     // a stack buffer overrun, or a fail-fast exit
    {0xC0000374, Message::err_game_died_fault},     // a corrupted heap
    {CPP_EXCEPTION_CODE, Message::err_game_died_crash},  // an unhandled C++ exception
}};

// A DLL that Smart App Control or an App Control policy refused: the game ends with the
// NTSTATUS, or with the HRESULT of ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION. Windows' own text
// follows the catalog's.
constexpr std::array<std::uint32_t, 2> kBlocked{{0xC0E90002, 0x800711C7}};

bool blocked(std::uint32_t code) {
    for (const std::uint32_t b : kBlocked)
        if (b == code) return true;
    return false;
}

// The catalog's reason for `code`, or Message::count for none.
Message reason_of(std::uint32_t code) {
    for (const Reason& r : kReasons)
        if (r.code == code) return r.message;
    return Message::count;
}

std::string hex_code(std::uint32_t code) { return "0x" + hex_digits(code, 8); }

}  // namespace

bool died_at_start(const ProcessEnd& end, bool killed_by_chord) {
    const bool ntstatus_error = (end.exit_code & 0xF0000000u) == 0xC0000000u && end.exit_code != STATUS_CONTROL_C_EXIT_CODE;
    const bool crash = ntstatus_error || end.exit_code == CPP_EXCEPTION_CODE || blocked(end.exit_code);
    return end.known && !killed_by_chord && crash && end.lifetime_ms <= EARLY_END_MS;
}

bool has_catalog_reason(std::uint32_t code) { return reason_of(code) != Message::count; }

std::string died_at_start_text(std::string_view program, std::uint32_t code, std::uint32_t lang_id,
                               std::string_view windows_text) {
    std::string text = localized_text(Message::err_game_died, lang_id);
    replace_first(text, "%s", program);
    replace_first(text, "%x", hex_code(code));
    if (blocked(code)) text += "\n\n" + localized_text(Message::err_game_died_blocked, lang_id);
    if (const Message reason = reason_of(code); reason != Message::count) {
        text += "\n\n" + localized_text(reason, lang_id);
    } else if (const std::string_view reason = without_caption_line(windows_text);
               !reason.empty() && !message_has_inserts(reason)) {
        text += "\n\n" + fill_message_inserts(reason, {});
    }
    return text;
}

}  // namespace qs

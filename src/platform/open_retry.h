#pragma once
// How long an open waits for a file that another program holds for a moment: virus
// scanners, sync clients and the updater itself keep a freshly written file to themselves
// for a few milliseconds.
#include <cstdint>
#include <functional>

#include "platform/windows_numbers.h"

namespace qs {

inline constexpr unsigned HELD_FILE_RETRY_MS = 50;   // pause between two tries
inline constexpr unsigned HELD_FILE_WAIT_MS = 2000;  // all tries together, from the first

// True for the errors that say another program holds the file, and that may pass.
bool is_held_file_error(std::uint32_t error);

struct RetryClock {
    std::function<std::uint64_t()> now_ms;        // any monotonic count of milliseconds
    std::function<void(unsigned ms)> sleep_ms;
};

// Calls `open` (which gives 0 or a Windows error code) until it gives anything but a
// held-file error, or until HELD_FILE_WAIT_MS have passed since the first call; the last
// code given. Any other error, a missing file's included, comes back from the first call.
std::uint32_t open_waiting_while_held(const std::function<std::uint32_t()>& open, const RetryClock& clock);

}  // namespace qs

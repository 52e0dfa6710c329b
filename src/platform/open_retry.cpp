#include "platform/open_retry.h"

#include <algorithm>

namespace qs {

bool is_held_file_error(std::uint32_t error) {
    return error == ERROR_SHARING_VIOLATION_CODE || error == ERROR_LOCK_VIOLATION_CODE;
}

std::uint32_t open_waiting_while_held(const std::function<std::uint32_t()>& open, const RetryClock& clock) {
    const std::uint64_t start = clock.now_ms();
    for (;;) {
        const std::uint32_t error = open();
        if (!is_held_file_error(error)) return error;
        const std::uint64_t waited = clock.now_ms() - start;
        if (waited >= HELD_FILE_WAIT_MS) return error;
        // The last pause is cut short so that the last try comes at the end of the wait.
        clock.sleep_ms(static_cast<unsigned>(std::min<std::uint64_t>(HELD_FILE_RETRY_MS, HELD_FILE_WAIT_MS - waited)));
    }
}

}  // namespace qs

#pragma once
// Everything the launch sequence needs from the OS, and nothing more. Windows implements
// it; unit tests drive the sequence through a scripted fake.
#include <cstdint>
#include <string>

#include "config/launcher_state.h"

namespace qs {

using ProcessHandle = std::uintptr_t;  // 0: the start failed

class LauncherOs {
public:
    virtual ~LauncherOs() = default;

    // The state from the working directory's configuration file; throws ConfigOpenError.
    virtual LauncherState load_launcher_state() = 0;
    virtual DateTime now() = 0;
    virtual std::uint32_t system_language_id() = 0;

    // Yes/No error box; returns 6 (Yes), 7 (No) or 2 (cancelled).
    virtual int show_error_box(const std::string& text, const std::string& caption) = 0;
    // The update prompt; returns a PROMPT_* code.
    virtual int ask_update() = 0;

    // Starts a program in the launcher's own working directory and environment; the
    // thread handle is closed at once. Returns the process handle, 0 when the start failed.
    virtual ProcessHandle start_process(const std::string& application, const std::string& command_line) = 0;
    virtual void close_handle(ProcessHandle process) = 0;
    // True while the process runs: a wait with a zero time-out timed out.
    virtual bool wait_timed_out(ProcessHandle process) = 0;
    virtual void terminate(ProcessHandle process, unsigned exit_code) = 0;
    // The most significant bit of the key's asynchronous state.
    virtual bool key_down(int virtual_key) = 0;
    virtual void sleep_ms(unsigned milliseconds) = 0;
};

}  // namespace qs

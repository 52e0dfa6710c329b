#pragma once
// Everything the launch sequence needs from the OS, and nothing more. Windows implements
// it; unit tests drive the sequence through a scripted fake.
#include <cstdint>
#include <string>

#include "config/launcher_state.h"
#include "launcher/launch_decision.h"
#include "platform/windows_numbers.h"  // the error codes the sequence tells apart

namespace qs {

using ProcessHandle = std::uintptr_t;  // 0: no process to watch

// How a start went: `error` is 0 when the program runs, else the Windows error code.
struct StartResult {
    ProcessHandle process = 0;  // may be 0 even when started, if the shell gave no handle
    std::uint32_t error = 0;

    friend bool operator==(const StartResult&, const StartResult&) = default;
};

// How a watched process ended, read from its handle once the wait saw it end.
struct ProcessEnd {
    bool known = false;           // false when the handle could not tell (no handle, say)
    std::uint32_t exit_code = 0;  // as GetExitCodeProcess gives it, e.g. 0xC0000135
    std::uint64_t lifetime_ms = 0;  // from its creation to its end

    friend bool operator==(const ProcessEnd&, const ProcessEnd&) = default;
};

class LauncherOs {
public:
    virtual ~LauncherOs() = default;

    // The state from the working directory's configuration file; throws ConfigOpenError.
    virtual LauncherState load_launcher_state() = 0;
    virtual DateTime now() = 0;
    virtual std::uint32_t system_language_id() = 0;

    // Yes/No error box.
    virtual BoxAnswer show_error_box(const std::string& text, const std::string& caption) = 0;
    // An error box with OK alone, for a failure the player has to know about.
    virtual void show_failure_box(const std::string& text, const std::string& caption) = 0;
    // The update prompt.
    virtual PromptResult ask_update() = 0;
    // Windows' own text for an error code, in the language of the launcher's texts (UTF-8);
    // its insert %1 is `program`.
    virtual std::string error_text(std::uint32_t error, const std::string& program) = 0;
    // Windows' own text for an NTSTATUS code, inserts left unfilled; empty when it has none.
    virtual std::string status_text(std::uint32_t status) = 0;

    // Starts a program in the launcher's own working directory and environment; the
    // thread handle is closed at once.
    virtual StartResult start_process(const std::string& application, const std::string& command_line) = 0;
    // Starts it through the shell instead, which asks the player's consent when the
    // program's manifest requires administrator rights; same directory, same parameters.
    virtual StartResult start_elevated(const std::string& application, const std::string& parameters) = 0;
    virtual void close_handle(ProcessHandle process) = 0;
    // Names the game just started, so that a second start of the launcher can find it, and
    // lets it take the foreground.
    virtual void publish_game(ProcessHandle process) = 0;
    // Waits up to `milliseconds` for the process to end, answering the launcher's own
    // windows meanwhile; true while it still runs.
    virtual bool wait_timed_out(ProcessHandle process, unsigned milliseconds) = 0;
    virtual ProcessEnd process_end(ProcessHandle process) = 0;
    virtual void terminate(ProcessHandle process, unsigned exit_code) = 0;
    // The most significant bit of the key's asynchronous state.
    virtual bool key_down(int virtual_key) = 0;
};

}  // namespace qs

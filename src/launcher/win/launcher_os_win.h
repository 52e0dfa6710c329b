#pragma once
#include "launcher/launcher_os.h"
#include "dates/regional_settings.h"
#include "platform/win/folder_claim.h"

namespace qs::win {

// The launch sequence's OS operations on Windows. The user's regional settings are read
// once, when this is made.
class WindowsLauncherOs final : public LauncherOs {
public:
    // `claim` (may be null) is told that this process holds it, and which process is the game.
    explicit WindowsLauncherOs(FolderClaim* claim = nullptr);

    LauncherState load_launcher_state() override;
    DateTime now() override;
    std::uint32_t system_language_id() override;
    BoxAnswer show_error_box(const std::string& text, const std::string& caption) override;
    void show_failure_box(const std::string& text, const std::string& caption) override;
    PromptResult ask_update() override;
    std::string error_text(std::uint32_t error, const std::string& program) override;
    std::string status_text(std::uint32_t status) override;
    StartResult start_process(const std::string& application, const std::string& command_line) override;
    StartResult start_elevated(const std::string& application, const std::string& parameters) override;
    void close_handle(ProcessHandle process) override;
    void publish_game(ProcessHandle process) override;
    bool wait_timed_out(ProcessHandle process, unsigned milliseconds) override;
    ProcessEnd process_end(ProcessHandle process) override;
    void terminate(ProcessHandle process, unsigned exit_code) override;
    bool key_down(int virtual_key) override;

private:
    void announce();

    RegionalSettings settings_;
    FolderClaim* claim_;
};

// The game the launcher watches, from its start on (null before): should the window system
// fail to load later, the launcher still waits for that game's end, without the chord, which
// needs the window system, before it ends with the load's error code.
void* watched_game();

}  // namespace qs::win

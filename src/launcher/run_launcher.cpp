#include "launcher/run_launcher.h"

#include "dialogue/message_catalog.h"

namespace qs {
namespace {

int ask(LauncherOs& os, Question question) {
    switch (question) {
        case Question::error_box:
            return os.show_error_box(localized_text("err_inconsistent", os.system_language_id()),
                                     localized_text("err_caption", os.system_language_id()));
        case Question::update_prompt: return os.ask_update();
        case Question::none: break;
    }
    return 0;  // not looked at
}

}  // namespace

void run_launcher(LauncherOs& os) {
    const LauncherState state = os.load_launcher_state();
    const int answer = ask(os, question_for(state));
    const LaunchCommands commands = commands_for(state, answer, os.now());

    // The game starts first: the player waits for it, nobody waits for the updater.
    const bool game_started = !commands.game.empty();
    ProcessHandle game = 0;
    if (game_started) game = os.start_process(std::string(GAME_DIR) + GAME_EXE, commands.game);
    if (!commands.updater.empty()) os.close_handle(os.start_process(UPDATER_EXE, commands.updater));
    if (game_started) {
        watch_game_process(os, game);
        os.close_handle(game);
    }
}

void watch_game_process(LauncherOs& os, ProcessHandle process) {
    bool armed = false;
    while (os.wait_timed_out(process)) {
        // Left Ctrl is asked only while F4 is down.
        if (os.key_down(VK_KILL_KEY) && os.key_down(VK_KILL_MODIFIER)) {
            if (armed) os.terminate(process, GAME_KILL_EXIT_CODE);
            armed = true;
        } else {
            armed = false;
        }
        os.sleep_ms(POLL_PERIOD_MS);
    }
}

}  // namespace qs

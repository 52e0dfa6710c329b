#include "launcher/run_launcher.h"

#include "dialogue/message_catalog.h"
#include "dialogue/prompt_result.h"

namespace qs {
namespace {

constexpr int IDYES_ANSWER = 6;

struct Commands {
    std::string updater;  // empty: not started
    std::string game;     // empty: not started
};

Commands decide(LauncherOs& os, const LauncherState& state) {
    Commands c;
    const std::string fast = std::string(UPDATER_EXE) + " " + UPDATER_MODE_FAST;
    if (!state.installation_valid) {
        const int answer = os.show_error_box(localized_text("err_inconsistent", os.system_language_id()),
                                             localized_text("err_caption", os.system_language_id()));
        if (answer == IDYES_ANSWER) c.updater = fast;
    } else if (state.updates_present) {
        switch (os.ask_update()) {
            case PROMPT_UPDATE: c.updater = fast; break;
            case PROMPT_PLAY: c.game = GAME_EXE; break;
            default: break;  // the change log was opened, or an unknown answer: start nothing
        }
    } else {
        c.game = GAME_EXE;
        if (seconds_between(os.now(), state.last_update_check) > CHECK_INTERVAL_SECONDS) {
            c.updater = std::string(UPDATER_EXE) + " " + UPDATER_MODE_SILENT;
        }
    }
    return c;
}

}  // namespace

void run_launcher(LauncherOs& os) {
    const Commands commands = decide(os, os.load_launcher_state());

    // The game starts first: the player waits for it, nobody waits for the updater.
    const bool game_started = !commands.game.empty();
    ProcessHandle game = 0;
    if (game_started) {
        game = os.start_process(std::string(GAME_DIR) + GAME_EXE, commands.game + GAME_ARGS);
    }
    if (!commands.updater.empty()) {
        os.close_handle(os.start_process(UPDATER_EXE, commands.updater));
    }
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

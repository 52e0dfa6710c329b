#include "launcher/run_launcher.h"

#include "dialogue/message_catalog.h"
#include "launcher/game_end_report.h"
#include "text/message_inserts.h"

namespace qs {
namespace {

Answer ask(LauncherOs& os, Question question) {
    Answer answer;
    switch (question) {
        case Question::error_box:
            answer.box = os.show_error_box(localized_text(Message::err_inconsistent, os.system_language_id()),
                                           localized_text(Message::err_caption, os.system_language_id()));
            break;
        case Question::update_prompt: answer.prompt = os.ask_update(); break;
        case Question::none: break;
    }
    return answer;
}

// A start the player waits for may ask for administrator rights through the shell; the
// background check never does, since a consent prompt would cut into the game's start.
StartResult start(LauncherOs& os, const ProgramStart& program) {
    const StartResult result = os.start_process(program.program, program.command_line);
    if (result.error != ERROR_ELEVATION_REQUIRED_CODE || !program.asked_for) return result;
    return os.start_elevated(program.program, program.parameters);
}

// What blocked a start that Windows refused as untrusted, or Message::count for nothing.
Message blocked_reason(std::uint32_t error) {
    switch (error) {
        case ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION_CODE: return Message::err_start_blocked_integrity;
        case ERROR_VIRUS_INFECTED_CODE: return Message::err_start_blocked_virus;
        case ERROR_VIRUS_DELETED_CODE: return Message::err_start_blocked_virus_deleted;
        case ERROR_ACCESS_DISABLED_BY_POLICY_CODE: return Message::err_start_blocked_policy;
        default: return Message::count;
    }
}

// Tells the player that `program` did not start and why; the error code becomes the exit code.
int report_failed_start(LauncherOs& os, const std::string& program, std::uint32_t error) {
    if (error == ERROR_CANCELLED_CODE) return static_cast<int>(error);  // the player said no just now
    const std::uint32_t lang = os.system_language_id();
    std::string text = localized_text(Message::err_start_failed, lang);
    replace_first(text, "%s", program);
    if (const Message blocked = blocked_reason(error); blocked != Message::count)
        text += "\n\n" + localized_text(blocked, lang);
    text += "\n\n" + os.error_text(error, program);
    if (error == ERROR_FILE_NOT_FOUND_CODE || error == ERROR_PATH_NOT_FOUND_CODE) {
        text += "\n\n" + localized_text(Message::err_start_folder_hint, lang);
    }
    os.show_failure_box(text, localized_text(Message::err_caption, lang));
    return static_cast<int>(error);
}

// A game that died right after its start is reported, and its code becomes the exit code;
// any other end is normal.
int report_game_end(LauncherOs& os, const std::string& program, const ProcessEnd& end, bool killed) {
    if (!died_at_start(end, killed)) return 0;
    const std::uint32_t lang = os.system_language_id();
    const std::string windows_text = has_catalog_reason(end.exit_code) ? "" : os.status_text(end.exit_code);
    os.show_failure_box(died_at_start_text(program, end.exit_code, lang, windows_text),
                        localized_text(Message::err_caption, lang));
    return static_cast<int>(end.exit_code);
}

}  // namespace

int run_launcher(LauncherOs& os, std::string_view game_arguments) {
    const LauncherState state = os.load_launcher_state();
    const Answer answer = ask(os, question_for(state));
    const LaunchCommands commands = commands_for(state, answer, os.now(), game_arguments);

    // The game starts first: the player waits for it, nobody waits for the updater.
    StartResult game;
    if (commands.game.started()) game = start(os, commands.game);
    if (commands.updater.started()) {
        const StartResult updater = start(os, commands.updater);
        os.close_handle(updater.process);
        if (updater.error != 0 && commands.updater.asked_for)
            return report_failed_start(os, commands.updater.program, updater.error);
    }
    if (!commands.game.started()) return 0;
    if (game.error != 0) return report_failed_start(os, commands.game.program, game.error);
    os.publish_game(game.process);
    const bool killed = watch_game_process(os, game.process);
    const ProcessEnd end = os.process_end(game.process);
    os.close_handle(game.process);
    return report_game_end(os, commands.game.program, end, killed);
}

bool watch_game_process(LauncherOs& os, ProcessHandle process) {
    bool armed = false;
    bool killed = false;
    // Waiting on the game instead of sleeping ends the watch the moment the game ends.
    for (bool running = os.wait_timed_out(process, 0); running;
         running = os.wait_timed_out(process, POLL_PERIOD_MS)) {
        // Each key is asked only while those before it say "chord".
        if (os.key_down(VK_KILL_KEY) && os.key_down(VK_KILL_MODIFIER) && !os.key_down(VK_ALT_GR_PART)) {
            if (armed) {
                os.terminate(process, GAME_KILL_EXIT_CODE);
                killed = true;
            }
            armed = true;
        } else {
            armed = false;
        }
    }
    return killed;
}

}  // namespace qs

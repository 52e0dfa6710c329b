#include "launcher/launch_decision.h"

#include "dialogue/prompt_result.h"

namespace qs {

Question question_for(const LauncherState& state) {
    if (!state.installation_valid) return Question::error_box;
    if (state.updates_present) return Question::update_prompt;
    return Question::none;
}

namespace {

ProgramStart updater(const char* mode, bool asked_for) {
    return {UPDATER_EXE, std::string(UPDATER_EXE) + " " + mode, mode, asked_for};
}

}  // namespace

LaunchCommands commands_for(const LauncherState& state, Answer answer, DateTime now, std::string_view game_arguments) {
    ProgramStart game{std::string(GAME_DIR) + GAME_EXE, std::string(GAME_EXE) + GAME_ARGS, GAME_ARGS + 1, true};
    if (!game_arguments.empty()) {
        game.command_line.append(" ").append(game_arguments);
        game.parameters.append(" ").append(game_arguments);
    }
    switch (question_for(state)) {
        case Question::error_box:
            if (answer.box == BoxAnswer::yes) return {{}, updater(UPDATER_MODE_FAST, true)};
            return {};
        case Question::update_prompt:
            if (answer.prompt == PromptResult::update) return {{}, updater(UPDATER_MODE_FAST, true)};
            if (answer.prompt == PromptResult::play) return {game, {}};
            return {};  // the change log was opened, or the prompt aborted: start nothing
        case Question::none: break;
    }
    // The background check is the launcher's own idea: nobody waits for it.
    if (seconds_between(now, state.last_update_check) > CHECK_INTERVAL_SECONDS) {
        return {game, updater(UPDATER_MODE_SILENT, false)};
    }
    return {game, {}};
}

}  // namespace qs

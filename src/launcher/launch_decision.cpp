#include "launcher/launch_decision.h"

#include "dialogue/prompt_result.h"

namespace qs {

Question question_for(const LauncherState& state) {
    if (!state.installation_valid) return Question::error_box;
    if (state.updates_present) return Question::update_prompt;
    return Question::none;
}

LaunchCommands commands_for(const LauncherState& state, int answer, DateTime now, std::string_view game_arguments) {
    const std::string fast = std::string(UPDATER_EXE) + " " + UPDATER_MODE_FAST;
    std::string game = std::string(GAME_EXE) + GAME_ARGS;
    if (!game_arguments.empty()) game.append(" ").append(game_arguments);
    switch (question_for(state)) {
        case Question::error_box:
            if (answer == IDYES_ANSWER) return {"", fast};
            return {};
        case Question::update_prompt:
            if (answer == PROMPT_UPDATE) return {"", fast};
            if (answer == PROMPT_PLAY) return {game, ""};
            return {};  // the change log was opened, or an unknown answer: start nothing
        case Question::none: break;
    }
    if (seconds_between(now, state.last_update_check) > CHECK_INTERVAL_SECONDS) {
        return {game, std::string(UPDATER_EXE) + " " + UPDATER_MODE_SILENT};
    }
    return {game, ""};
}

}  // namespace qs

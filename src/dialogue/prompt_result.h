#pragma once

namespace qs {

// What the update prompt hands back to the launch sequence.
enum class PromptResult {
    update,     // update now
    play,       // declined: start the game
    changelog,  // the change log was opened: start nothing
    // The file became unreadable while the prompt was up, and the player chose Abort on the
    // report of it: start nothing.
    aborted,
};

}  // namespace qs

#pragma once

namespace qs {

// What the update prompt hands back to the launch sequence.
inline constexpr int PROMPT_UPDATE = 0;     // update now
inline constexpr int PROMPT_PLAY = 1;       // declined: start the game
inline constexpr int PROMPT_CHANGELOG = 2;  // the change log was opened: start nothing
// The file became unreadable while the prompt was up, and the player chose Abort on the
// report of it: start nothing, as for any value but the first two.
inline constexpr int PROMPT_ABORTED = 3;

}  // namespace qs

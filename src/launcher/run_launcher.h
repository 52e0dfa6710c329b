#pragma once
#include <string_view>

#include "launcher/launch_decision.h"
#include "launcher/launcher_os.h"

namespace qs {

inline constexpr unsigned GAME_KILL_EXIT_CODE = 1013;
inline constexpr unsigned POLL_PERIOD_MS = 1000;
inline constexpr int VK_KILL_KEY = VK_F4_KEY;
inline constexpr int VK_KILL_MODIFIER = VK_LCONTROL_KEY;
// AltGr, on the layouts that have it, reads as left Ctrl and right Alt together: with right
// Alt down, left Ctrl is AltGr's and no part of the chord.
inline constexpr int VK_ALT_GR_PART = VK_RMENU_KEY;

// One whole run: read the state, ask where needed, start the game and/or the updater,
// and watch the game until it ends. Returns the launcher's exit code: 0, or the Windows
// error code of a start the player was waiting for that failed (ERROR_CANCELLED_CODE when
// the player declined to give it administrator rights), or the game's own exit code when it
// died right after its start and the player was told. `game_arguments`, the player's own
// arguments, are appended to the game's command line.
int run_launcher(LauncherOs& os, std::string_view game_arguments = {});

// Looks at once, then once per POLL_PERIOD_MS while the game runs, and returns as soon as
// it ends or cannot be waited on; kills it with GAME_KILL_EXIT_CODE when F4 and left Ctrl,
// without right Alt, are seen held at two looks in a row. True when it ever tried to kill it.
bool watch_game_process(LauncherOs& os, ProcessHandle process);

}  // namespace qs

#include "launcher/win/second_start_win.h"

#include "platform/win/bring_to_front.h"

namespace qs::win {

void bring_back_first_launcher(const FolderClaim& claim) {
    // The right to take the foreground is the player's double-click, which this process
    // has; passing it on lets the first launcher bring up a box it is about to show.
    if (const DWORD launcher = claim.holder_process_id(); launcher != 0) {
        AllowSetForegroundWindow(launcher);
        if (bring_window_of_process_to_front(launcher)) return;
    }
    if (const DWORD game = claim.game_process_id(); game != 0) {
        AllowSetForegroundWindow(game);
        bring_window_of_process_to_front(game);
    }
}

}  // namespace qs::win

// Stands in for the mod's updater, CheckUpdates.exe: records how it was started, ends at once.
#include "stand_in_log.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return qs::test::record_start("CheckUpdates") ? 0 : qs::test::kLogFailedExitCode;
}

#pragma once
#include "platform/win/folder_claim.h"

namespace qs::win {

// The launcher's name for its claim on a game folder.
inline constexpr wchar_t LAUNCHER_CLAIM_NAME[] = L"QuillstoneModLauncher";

// A second start in a folder whose launcher still runs reads, asks and starts nothing: it
// brings that launcher's box or prompt to the front, or else the game's window.
void bring_back_first_launcher(const FolderClaim& claim);

}  // namespace qs::win

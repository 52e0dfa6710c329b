// watch_claim
// Opens the launcher's claim on the working directory as a second start would, without
// taking it when it is taken, prints "watching" and keeps its handles open until a line or
// end-of-file arrives on standard input. Meanwhile a holder that is killed leaves its mutex
// abandoned rather than gone, as it would with a second start in flight at that moment;
// with no other handle, the next start would find a mutex made anew.
#include <cstdio>

#include "launcher/win/second_start_win.h"
#include "platform/win/folder_claim.h"

int main() {
    qs::win::FolderClaim claim(qs::win::LAUNCHER_CLAIM_NAME);
    std::printf("%s\n", claim.ours() ? "took it" : "watching");
    std::fflush(stdout);
    std::getchar();
    return 0;
}

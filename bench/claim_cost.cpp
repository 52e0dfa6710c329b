// claim_cost [N]: takes and gives up the claim on the working directory N times (default
// 1000), as each launcher start does once, and prints the first (what a start pays, one-time
// costs included), the median and the slowest in microseconds. Run it under Wine in any folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <windows.h>

#include "platform/win/folder_claim.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> us;
    for (int i = 0; i < runs; ++i) {
        QueryPerformanceCounter(&before);
        {
            const qs::win::FolderClaim claim(L"QuillstoneClaimCost");
            if (!claim.ours()) return 1;
        }
        QueryPerformanceCounter(&after);
        us.push_back(1e6 * static_cast<double>(after.QuadPart - before.QuadPart) / static_cast<double>(frequency.QuadPart));
    }
    const double first = us.front();
    std::sort(us.begin(), us.end());
    std::printf("claim taken and given up %d times: first %.1f us, median %.1f us, slowest %.1f us\n", runs, first,
                us[us.size() / 2], us.back());
    return 0;
}

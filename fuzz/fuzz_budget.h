#pragma once
// Slow inputs are findings: a parser of files any program writes must not take long on any
// bytes. Each target runs its body through within_budget, which aborts (a crash libFuzzer
// saves) when one input takes more than 1 ms of CPU time per KiB, or 1 ms below a KiB (a
// body whose output has a bounded length of its own names a higher floor).
// libFuzzer's own -timeout counts whole seconds, far too coarse for that; it stays the
// backstop for an input that never ends.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace qs_fuzz {

// CPU time of this thread, so that a preempted or niced run does not read as slow.
inline double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds allowed for an input of `size` bytes. QS_FUZZ_BUDGET_SCALE stretches it for a
// build whose instrumentation is slower than the one the budget was set for.
inline double budget_seconds(std::size_t size, double floor_ms = 1.0) {
    static const double scale = [] {
        const char* text = std::getenv("QS_FUZZ_BUDGET_SCALE");
        const double value = text != nullptr ? std::atof(text) : 1.0;
        return value > 0 ? value : 1.0;
    }();
    return scale * 1e-3 * std::max(floor_ms, static_cast<double>(size) / 1024.0);
}

// Runs `body` and, when it went over budget, again up to nine times, after pauses that
// double from 10 ms to 320 ms, about 1.6 s in all: on a busy or virtual machine a thread's
// CPU time can be inflated for a long stretch (seen in a campaign: a 123-byte input "took"
// 3.5 ms thrice in a row, then 0.12 ms in each of 2,000 runs; and a 517-byte one that takes
// 0.07 ms "took" 1.4 ms ten times within 0.1 s beside the Wine tests), but only an input
// that is slow every time is a finding.
template <typename Body>
void within_budget(std::size_t size, Body body, double floor_ms = 1.0) {
    const double limit = budget_seconds(size, floor_ms);
    double fastest = 0;
    long pause_ns = 10'000'000;
    for (int run = 0; run < 10; ++run) {
        if (run > 0) {
            const timespec pause{0, pause_ns};
            nanosleep(&pause, nullptr);
            pause_ns = std::min(2 * pause_ns, 320'000'000L);
        }
        const double start = thread_seconds();
        body();
        const double spent = thread_seconds() - start;
        fastest = run == 0 ? spent : std::min(fastest, spent);
        if (fastest <= limit) return;
    }
    std::fprintf(stderr, "==qs_fuzz== slow input: %zu bytes took %.3f ms, budget %.3f ms\n", size,
                 fastest * 1e3, limit * 1e3);
    std::abort();
}

// The --explain report's floor. Its lists stop after 20 items of each kind, so a full report
// costs a near constant that a file of one KiB can already reach: about 1.5 to 2.5 ms under
// AddressSanitizer and UndefinedBehaviorSanitizer, for a report of 13 KB. Past 4 KiB of input
// the budget grows by the KiB as for every other target.
inline constexpr double kReportFloorMs = 4.0;

}  // namespace qs_fuzz

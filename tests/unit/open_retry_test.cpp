#include "platform/open_retry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

struct HeldCase {
    std::string name;
    std::vector<std::uint32_t> results;  // what each open gives; the last one repeats
    unsigned open_cost_ms;               // how long each open takes
    std::uint32_t expected_result;
    std::size_t expected_opens;
    std::uint64_t expected_last_open_ms;  // when the last open began, from the first
};

class OpenWaitingWhileHeld : public testing::TestWithParam<HeldCase> {};

TEST_P(OpenWaitingWhileHeld, TriesAgainOnlyWhileHeldAndAtMostTwoSeconds) {
    const HeldCase& c = GetParam();
    std::uint64_t now = 1'000'000;  // a clock that does not start at 0
    std::vector<std::uint64_t> opened_at;
    const RetryClock clock{[&] { return now; }, [&](unsigned ms) {
                               EXPECT_LE(ms, HELD_FILE_RETRY_MS);
                               EXPECT_GT(ms, 0u);
                               now += ms;
                           }};
    const auto open = [&] {
        opened_at.push_back(now);
        const std::size_t i = std::min(opened_at.size(), c.results.size()) - 1;
        now += c.open_cost_ms;
        return c.results[i];
    };
    EXPECT_EQ(open_waiting_while_held(open, clock), c.expected_result);
    ASSERT_EQ(opened_at.size(), c.expected_opens);
    EXPECT_EQ(opened_at.back() - opened_at.front(), c.expected_last_open_ms);
}

// 32 is a sharing violation, 33 a lock violation, 2 and 3 a missing file or folder
// (the caller reads those as an empty file), 5 access denied.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWaitingWhileHeld,
    testing::Values(HeldCase{"OpenedAtOnce", {0}, 0, 0, 1, 0},
                    HeldCase{"SharingViolationThenOpened", {32, 32, 0}, 0, 0, 3, 100},
                    HeldCase{"LockViolationThenOpened", {33, 0}, 0, 0, 2, 50},
                    HeldCase{"HeldForGoodGivesUpAfterTwoSeconds", {32}, 0, 32, 41, 2000},
                    // Slow opens count too: the pauses fill what is left, and the last try
                    // still begins by the end of the two seconds.
                    HeldCase{"HeldForGoodWithSlowOpens", {32}, 30, 32, 26, 2000},
                    // 70 ms a round: the 29th try begins at 1,960 ms, and the pause after it
                    // is cut to 20 ms so that the 30th begins at 2,000 ms, and none after.
                    HeldCase{"HeldForGoodWithOpensOf20ms", {32}, 20, 32, 30, 2000},
                    HeldCase{"HeldForGoodWithOpensSlowerThanTheWait", {33}, 2500, 33, 1, 0},
                    HeldCase{"AccessDeniedReportedAtOnce", {5, 0}, 0, 5, 1, 0},
                    HeldCase{"MissingFileAtOnce", {2, 0}, 0, 2, 1, 0},
                    HeldCase{"MissingFolderAtOnce", {3, 0}, 0, 3, 1, 0},
                    HeldCase{"HeldThenDeniedStopsAtTheOtherError", {32, 5, 0}, 0, 5, 2, 50},
                    HeldCase{"HeldThenRemovedIsMissing", {32, 2}, 0, 2, 2, 50}),
    [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

TEST(IsHeldFileError, OnlySharingAndLockViolations) {
    for (std::uint32_t code = 0; code < 2000; ++code) {
        EXPECT_EQ(is_held_file_error(code), code == 32 || code == 33) << code;
    }
}

}  // namespace
}  // namespace qs

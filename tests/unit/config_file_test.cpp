#include "platform/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace qs {
namespace {

// Hands out the given chunks one per read; a chunk of nullopt is a failed read.
ChunkReader scripted(std::vector<std::optional<std::string>> chunks) {
    return [chunks = std::move(chunks), next = std::size_t{0}](char* buffer,
                                                               std::size_t size) mutable -> std::optional<std::size_t> {
        if (next == chunks.size()) return 0;
        const std::optional<std::string>& chunk = chunks[next++];
        if (!chunk) return std::nullopt;
        EXPECT_LE(chunk->size(), size);
        std::memcpy(buffer, chunk->data(), chunk->size());
        return chunk->size();
    };
}

ConfigOpenError never_asked() { return ConfigOpenError("never asked"); }

TEST(ReadAllChunks, JoinsEveryChunkUpToTheEnd) {
    EXPECT_EQ(read_all_chunks(scripted({}), never_asked), "");
    EXPECT_EQ(read_all_chunks(scripted({"[main]\n", "installation_valid", "=0\n"}), never_asked),
              "[main]\ninstallation_valid=0\n");
}

// Reads `text` as a file does: as much as the caller has room for, or at most `per_read`
// bytes as a pipe or a slow share may give them, 0 at the end.
ChunkReader file_of(std::string text, std::size_t per_read = SIZE_MAX) {
    return [text = std::move(text), at = std::size_t{0}, per_read](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min({size, text.size() - at, per_read});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return std::optional<std::size_t>(n);
    };
}

TEST(ReadAllChunks, ReadsWholeWhateverSizeTheFileSaidItHad) {
    // The size the file had when opened is only a hint: it may have grown or shrunk since.
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) big += "line_" + std::to_string(i) + "=x\n";
    for (const std::size_t expected : {std::size_t{0}, std::size_t{5}, big.size() - 1, big.size(), big.size() + 7,
                                       std::size_t{1} << 20}) {
        EXPECT_EQ(read_all_chunks(file_of(big), never_asked, expected), big) << "expected size " << expected;
        EXPECT_EQ(read_all_chunks(file_of("[main]\n"), never_asked, expected), "[main]\n")
            << "expected size " << expected;
    }
}

// The reader indexes positions in 32 bits: a file past the most it reads fails as a file that
// cannot be read, with the reason "too large", whatever size it said it had.
TEST(ReadAllChunks, AFileLargerThanTheMostFailsAsTooLarge) {
    const auto too_large = [] { return ConfigOpenError("too large", static_cast<std::uint32_t>(errno)); };
    for (const std::size_t expected : {std::size_t{0}, std::size_t{10}, std::size_t{11}}) {
        EXPECT_EQ(read_all_chunks(file_of("0123456789"), too_large, expected, {}, 10), "0123456789") << expected;
        errno = 0;
        try {
            read_all_chunks(file_of("0123456789a"), too_large, expected, {}, 10);
            ADD_FAILURE() << "read whole, expected size " << expected;
        } catch (const ConfigOpenError& e) {
            EXPECT_EQ(e.code(), static_cast<std::uint32_t>(EFBIG)) << expected;
        }
    }
}

TEST(ReadAllChunks, StopsOnceTheStartIsEnoughAskingOnlyWithinItsFirst64KiB) {
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) big += "line_" + std::to_string(i) + "=x\n";
    std::vector<std::size_t> asked;
    const auto enough_from = [&](std::size_t at) {
        return [&asked, at](std::string_view start) {
            asked.push_back(start.size());
            return start.size() >= at;
        };
    };
    EXPECT_EQ(read_all_chunks(file_of(big), never_asked, big.size(), enough_from(0)), big.substr(0, 4096));
    EXPECT_EQ(asked, (std::vector<std::size_t>{4096})) << "one page first";
    asked.clear();
    EXPECT_EQ(read_all_chunks(file_of(big), never_asked, big.size(), enough_from(5000)), big.substr(0, 65536));
    EXPECT_EQ(asked, (std::vector<std::size_t>{4096, 65536})) << "then the rest of the start";
    asked.clear();
    EXPECT_EQ(read_all_chunks(file_of(big), never_asked, big.size(), enough_from(70000)), big);
    EXPECT_EQ(asked, (std::vector<std::size_t>{4096, 65536})) << "never past the start";
    asked.clear();
    // A small file is asked about after its one read, and needs no second.
    EXPECT_EQ(read_all_chunks(file_of("[main]\n"), never_asked, 7, enough_from(0)), "[main]\n");
    EXPECT_EQ(read_all_chunks(file_of(""), never_asked, 0, enough_from(0)), "");  // nothing to ask about
    EXPECT_EQ(asked, (std::vector<std::size_t>{7}));
    asked.clear();
    // Reads of a few bytes each are asked about no more often: a question parses all read so far.
    EXPECT_EQ(read_all_chunks(file_of(big, 61), never_asked, 0, enough_from(5000)), big.substr(0, 65536));
    EXPECT_EQ(asked, (std::vector<std::size_t>{61, 4096, 65536}));
}

TEST(ReadFileWaitingWhileHeld, AsksTheSizeOnlyWhenMoreThanTheFirstReadMayBeNeeded) {
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) big += "line_" + std::to_string(i) + "=x\n";
    const RetryClock clock{[] { return std::uint64_t{0}; }, [](unsigned) {}};
    const auto enough_when = [](bool answer) { return [answer](std::string_view) { return answer; }; };
    struct Case {
        std::string text;
        EnoughRead enough;
        int expected_size_questions;
        std::size_t told_size = 0;  // what the file says its size is; 0: its own
    };
    const Case cases[] = {
        {"[main]\n", enough_when(true), 0},   // the usual start: one read settles it
        {"[main]\n", enough_when(false), 0},  // the end comes before the buffer is full
        {big, enough_when(true), 0},
        {big, enough_when(false), 1},  // past the start, the buffer grows to the whole file at once
        {big, {}, 1},                  // --explain reads everything
        {big, {}, 1, 70000},           // a file that grew since it was opened: asked once, however often it grows
    };
    for (const Case& c : cases) {
        int questions = 0;
        const FileReader file{[] { return std::uint32_t{0}; }, file_of(c.text), [] { return std::uint32_t{0}; },
                              [&] {
                                  ++questions;
                                  return c.told_size != 0 ? c.told_size : c.text.size();
                              }};
        std::string bytes;
        EXPECT_EQ(read_file_waiting_while_held(file, clock, bytes, c.enough), 0u);
        EXPECT_EQ(bytes, c.enough && c.enough("") ? c.text.substr(0, 4096) : c.text);
        EXPECT_EQ(questions, c.expected_size_questions) << c.text.size() << " bytes";
    }
}

TEST(ReadAllChunks, AFailedReadPartWayFailsTheWholeFileLikeAFailedOpen) {
    // Taken as the bytes so far, this file would read as a valid installation.
    const auto read = scripted({"[main]\n", std::nullopt, "installation_valid=0\n"});
    try {
        read_all_chunks(read, [] {
            return config_open_error("update_configuration.ini", "The process cannot access the file.", 33);
        });
        FAIL() << "a failed read was taken as the end of the file";
    } catch (const ConfigOpenError& e) {
        EXPECT_STREQ(e.what(),
                     "Unable to open file \"update_configuration.ini\": The process cannot access the file.");
        EXPECT_EQ(e.code(), 33u);
    }
}

// One try at the file: what the open gives, then each read: bytes, or a failure's code.
struct Try {
    std::uint32_t open_error;
    std::vector<std::variant<std::string, std::uint32_t>> reads;
};

struct HeldReadCase {
    std::string name;
    std::vector<Try> tries;  // the last one repeats
    std::uint32_t expected_error;
    std::string expected_bytes;  // when no error
    std::size_t expected_opens;
    std::uint64_t expected_last_open_ms;  // when the last open began, from the first
};

class ReadFileWaitingWhileHeld : public testing::TestWithParam<HeldReadCase> {};

TEST_P(ReadFileWaitingWhileHeld, ALockedRangeIsWaitedForAsAHeldOpenIs) {
    const HeldReadCase& c = GetParam();
    std::uint64_t now = 5'000;
    std::vector<std::uint64_t> opened_at;
    std::size_t next_read = 0;
    std::uint32_t read_error = 0;
    const Try* current = nullptr;
    const RetryClock clock{[&] { return now; }, [&](unsigned ms) { now += ms; }};
    const FileReader file{
        [&] {
            opened_at.push_back(now);
            current = &c.tries[std::min(opened_at.size(), c.tries.size()) - 1];
            next_read = 0;
            return current->open_error;
        },
        [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            if (next_read == current->reads.size()) return 0;
            const auto& read = current->reads[next_read++];
            if (const auto* code = std::get_if<std::uint32_t>(&read)) {
                read_error = *code;
                return std::nullopt;
            }
            const std::string& chunk = std::get<std::string>(read);
            EXPECT_LE(chunk.size(), size);
            std::memcpy(buffer, chunk.data(), chunk.size());
            return chunk.size();
        },
        [&] { return read_error; }};
    std::string bytes = "left over";
    EXPECT_EQ(read_file_waiting_while_held(file, clock, bytes), c.expected_error);
    if (c.expected_error == 0) {
        EXPECT_EQ(bytes, c.expected_bytes);
    }
    ASSERT_EQ(opened_at.size(), c.expected_opens);
    EXPECT_EQ(opened_at.back() - opened_at.front(), c.expected_last_open_ms);
}

// 32: a sharing violation (the open); 33: a lock violation (a read of a locked range);
// 23: a data error; 2: the file is gone.
const std::string kHead = "[main]\n";
const std::string kRest = "installation_valid=0\n";
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFileWaitingWhileHeld,
    testing::ValuesIn(std::vector<HeldReadCase>{
        {"ReadAtOnce", {{0, {kHead, kRest}}}, 0, kHead + kRest, 1, 0},
        {"EmptyFile", {{0, {}}}, 0, "", 1, 0},
        // Read again from the start: the bytes of the failed try are not kept twice.
        {"LockedRangeThenRead", {{0, {kHead, 33u}}, {0, {kHead, kRest}}}, 0, kHead + kRest, 2, 50},
        {"HeldOpenThenLockedRangeThenRead", {{32, {}}, {0, {33u}}, {0, {kHead, kRest}}}, 0, kHead + kRest, 3, 100},
        {"LockedRangeForGoodGivesUpAfterTwoSeconds", {{0, {kHead, 33u}}}, 33, "", 41, 2000},
        {"OtherReadErrorAtOnce", {{0, {kHead, 23u}}, {0, {kHead, kRest}}}, 23, "", 1, 0},
        {"ReadFailingWithoutACodeIsNoEnd", {{0, {kHead, 0u}}}, 31, "", 1, 0},
        {"LockedRangeThenRemoved", {{0, {33u}}, {2, {}}}, 2, "", 2, 50},
    }),
    [](const testing::TestParamInfo<HeldReadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace qs

#include "platform/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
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

// Reads `text` as a file does: as much as the caller has room for, 0 at the end.
ChunkReader file_of(std::string text) {
    return [text = std::move(text), at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min(size, text.size() - at);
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

TEST(ReadAllChunks, StopsAfterTheFirstReadWhenItsStartIsEnough) {
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) big += "line_" + std::to_string(i) + "=x\n";
    std::vector<std::size_t> asked;
    const auto enough_when = [&](bool answer) {
        return [&asked, answer](std::string_view start) {
            asked.push_back(start.size());
            return answer;
        };
    };
    EXPECT_EQ(read_all_chunks(file_of(big), never_asked, big.size(), enough_when(true)), big.substr(0, 65536));
    EXPECT_EQ(read_all_chunks(file_of(big), never_asked, big.size(), enough_when(false)), big);
    EXPECT_EQ(read_all_chunks(file_of("[main]\n"), never_asked, 7, enough_when(true)), "[main]\n");
    EXPECT_EQ(read_all_chunks(file_of(""), never_asked, 0, enough_when(true)), "");  // nothing to ask about
    EXPECT_EQ(asked, (std::vector<std::size_t>{65536, 65536, 7})) << "asked once, after the first read";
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

}  // namespace
}  // namespace qs

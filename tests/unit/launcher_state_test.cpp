#include "config/component_lines.h"
#include "config/launcher_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/config_file.h"

namespace qs {
namespace {

const RegionalSettings kEnUs{};
constexpr DateTime kNow = 46371.5;  // 2026-12-15 12:00

LauncherState state_of(const std::string& file) {
    return launcher_state_from(IniFile::parse(file), kEnUs, kNow);
}

struct FlagCase {
    const char* value;  // written as `installation_valid=<value>` and `updates_present=<value>`
    bool installation_valid;
    bool updates_present;
};

TEST(LauncherState, FlagsFollowTheIntegerGrammarAndTheirDefaults) {
    const FlagCase cases[] = {
        {"1", true, true},
        {"0", false, false},
        {"-1", false, false},
        {"2", true, true},
        {"$10", true, true},
        {"\"0\"", false, false},
        {"abc", true, false},   // unreadable: each flag takes its own default
        {"yes", true, false},
        {"", true, false},
        {"\"0 \"", true, false},  // the quotes go, the trailing blank makes it unreadable
        {"$FFFFFFFF", false, false},
    };
    for (const FlagCase& c : cases) {
        const std::string v = c.value;
        const LauncherState s = state_of("[main]\ninstallation_valid=" + v + "\nupdates_present=" + v + "\n");
        EXPECT_EQ(s.installation_valid, c.installation_valid) << v;
        EXPECT_EQ(s.updates_present, c.updates_present) << v;
    }
}

TEST(LauncherState, EmptyFileReadsAsValidWithNoUpdateCheckedTwoDaysAgo) {
    const LauncherState s = state_of("");
    EXPECT_TRUE(s.installation_valid);
    EXPECT_FALSE(s.updates_present);
    EXPECT_EQ(s.last_update_check, kNow - 2);
}

TEST(LauncherState, UnreadableLastCheckFallsBackToExactlyTwoDaysAgo) {
    for (const char* text : {"", "garbage", "2026-12-14 10:00:00", "14.12.2026 10:00:00", "12/14/2026 10:00:"}) {
        EXPECT_EQ(state_of(std::string("[main]\nlast_update_check=") + text + "\n").last_update_check, kNow - 2)
            << text;
    }
}

TEST(LauncherState, ReadsTheLastCheckInTheUsersFormat) {
    EXPECT_DOUBLE_EQ(state_of("[main]\nlast_update_check=12/14/2026 6:00:00 AM\n").last_update_check, 46370.25);
    EXPECT_DOUBLE_EQ(state_of("[MAIN]\nLAST_UPDATE_CHECK=\"12/14/2026 18:00\"\n").last_update_check, 46370.75);
}

TEST(LauncherState, OnlyTheFirstMainSectionCounts) {
    const LauncherState s = state_of("[main]\ninstallation_valid=1\n[main]\ninstallation_valid=0\nupdates_present=1\n");
    EXPECT_TRUE(s.installation_valid);
    EXPECT_FALSE(s.updates_present);
}

struct ComponentsCase {
    const char* name;
    std::string section;
    std::vector<std::string_view> expected;
};

class ComponentLines : public ::testing::TestWithParam<ComponentsCase> {};

TEST_P(ComponentLines, GivesWhatCountingUpFromZeroWouldGive) {
    const ComponentsCase& c = GetParam();
    EXPECT_EQ(component_lines(IniFile::parse("[update_components]\n" + c.section)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ComponentLines,
    ::testing::ValuesIn(std::vector<ComponentsCase>{
        {"in_order", "lines_count=2\nline_0=a\nline_1=b\n", {"a", "b"}},
        {"file_order_does_not_matter", "line_1=b\nline_0=a\nlines_count=2\n", {"a", "b"}},
        {"gap", "lines_count=3\nline_0=a\nline_2=c\n", {"a", "c"}},
        {"beyond_count_not_read", "lines_count=1\nline_0=a\nline_1=b\n", {"a"}},
        {"zero", "lines_count=0\nline_0=a\n", {}},
        {"negative", "lines_count=-5\nline_0=a\n", {}},
        {"unreadable_count", "lines_count=abc\nline_0=a\n", {}},
        {"missing_count", "line_0=a\n", {}},
        {"empty_values_skipped", "lines_count=3\nline_0=\nline_1=\"\"\nline_2=c\n", {"c"}},
        {"quotes_removed", "lines_count=1\nline_0=\"Maps: 2 new\"\n", {"Maps: 2 new"}},
        {"leading_zero_is_another_key", "lines_count=6\nline_05=x\nline_5=y\n", {"y"}},
        {"case_folded_first_wins", "lines_count=2\nLINE_1=first\nline_1=second\n", {"first"}},
        {"first_duplicate_empty_hides_later", "lines_count=1\nline_0=\nline_0=x\n", {}},
        {"not_line_keys_ignored", "lines_count=9\nline_=x\nline_-1=y\nline_+1=z\nline_1a=w\nlines_0=v\n", {}},
        {"huge_count", "lines_count=2147483647\nline_2147483646=last\nline_0=first\nline_2147483647=no\n",
         {"first", "last"}},
        {"index_past_32_bits_is_no_wrap", "lines_count=2\nline_4294967296=x\nline_4294967297=y\n", {}},
        {"hex_count", "lines_count=$2\nline_1=b\n", {"b"}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentLines, OnlyTheFirstSectionOfThatNameIsListed) {
    const IniFile ini = IniFile::parse(
        "[update_components]\nlines_count=1\nline_0=a\n[UPDATE_COMPONENTS]\nlines_count=2\nline_1=b\n");
    EXPECT_EQ(component_lines(ini), std::vector<std::string_view>{"a"});
    EXPECT_TRUE(component_lines(IniFile::parse("[main]\nlines_count=1\nline_0=a\n")).empty());
}

// The verdict on each entry, which --explain gives as the reason a line is skipped.
struct VerdictCase {
    const char* key;
    const char* value;
    ComponentVerdict verdict;
};

TEST(ComponentEntry, SaysWhyAnEntryIsNotListed) {
    const VerdictCase cases[] = {
        {"line_0", "a", ComponentVerdict::listed},
        {"LINE_1", "b", ComponentVerdict::listed},
        {"line_05", "c", ComponentVerdict::leading_zeros},
        {"line_00", "c", ComponentVerdict::leading_zeros},
        {"line_3", "d", ComponentVerdict::beyond_count},
        {"line_99999999999", "d", ComponentVerdict::beyond_count},
        {"line_2", "\"\"", ComponentVerdict::empty},
        {"line_0", "again", ComponentVerdict::later_duplicate},
        {"lines_count", "3", ComponentVerdict::not_a_line_key},
        {"line_", "x", ComponentVerdict::not_a_line_key},
        {"line_1a", "x", ComponentVerdict::not_a_line_key},
        {"comment", "x", ComponentVerdict::not_a_line_key},
    };
    std::string file = "[update_components]\n";
    for (const VerdictCase& c : cases) file += std::string(c.key) + "=" + c.value + "\n";
    const IniFile ini = IniFile::parse(file);
    const IniFile::Section section = *ini.section("update_components");
    std::vector<std::string_view> listed;
    auto walk = ini.entries(section);  // the entries the reader kept, one for each case but the duplicates
    for (const VerdictCase& c : cases) {
        // The reader keeps no later duplicate: its verdict is told from its name alone.
        ComponentEntry entry = later_duplicate_entry(c.key, 3);
        if (c.verdict != ComponentVerdict::later_duplicate) {
            const std::optional<IniFile::Entry> kept = walk.next();
            ASSERT_TRUE(kept) << c.key;
            EXPECT_EQ(kept->name, c.key);
            entry = component_entry(*kept, 3);
        }
        EXPECT_EQ(entry.verdict, c.verdict) << c.key;
        if (entry.verdict == ComponentVerdict::listed) listed.push_back(c.value);
    }
    EXPECT_FALSE(walk.next());
    EXPECT_EQ(component_lines(ini), listed);  // the listing keeps exactly the entries found listed
}

// A later entry of a name already held: what it would have been had it come first, but
// never listed.
TEST(ComponentEntry, LaterDuplicateIsToldByItsName) {
    const std::pair<const char*, ComponentVerdict> cases[] = {
        {"line_0", ComponentVerdict::later_duplicate},  {"LINE_2", ComponentVerdict::later_duplicate},
        {"line_3", ComponentVerdict::beyond_count},     {"line_05", ComponentVerdict::leading_zeros},
        {"lines_count", ComponentVerdict::not_a_line_key},
    };
    for (const auto& [key, verdict] : cases) EXPECT_EQ(later_duplicate_entry(key, 3).verdict, verdict) << key;
}

class ConfigFileInWorkingDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qs_state_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, old_;
};

TEST_F(ConfigFileInWorkingDirectory, MissingFileOrDirectoryReadsAsEmpty) {
    EXPECT_EQ(read_config_bytes(CONFIG_FILE_NAME), "");
    std::filesystem::create_directory(CONFIG_FILE_NAME);
    EXPECT_EQ(read_config_bytes(CONFIG_FILE_NAME), "");
    const LauncherState s = load_launcher_state(kEnUs, kNow);
    EXPECT_TRUE(s.installation_valid);
    EXPECT_FALSE(s.updates_present);
    EXPECT_EQ(s.last_update_check, kNow - 2);
}

TEST(MainSectionSettled, OnlyWhenALaterHeaderEndsTheFirstMain) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"[main]\nkey=1\n[update_components]\n", true},
        {"x=1\n[MAIN]\nkey=1\n[other]\r", true},
        {"[main]\nkey=1\n", false},                       // more of main may follow
        {"[main]\nkey=1\n[update_components]", false},    // that line may go on
        {"[main]\nkey=1\n[a] ; note\ninstallation_valid=0\n", false},  // no header: still main
        {"[main]\nkey=1\n[main]\nkey=2\n", false},      // a repeat is not kept as a section
        {"[other]\nkey=1\n[more]\n", false},             // main may come later
        {"\xEF\xBB\xBF[main]\n[b]\n", true},
        {std::string("\xFF\xFE[\0m\0a\0i\0n\0]\0\n\0[\0b\0]\0\n\0", 22), false},  // UTF-16 is read whole
        {"", false},
    };
    for (const auto& [start, settled] : cases) EXPECT_EQ(main_section_settled(start), settled) << start;
}

TEST_F(ConfigFileInWorkingDirectory, StateFromAFileWhoseMainComesFirstIsTheWholeFilesState) {
    // Nothing can change section main once a later header ended it: the read stops at the
    // first page that shows one. Without that header, the rest is read.
    std::string list = "[update_components]\n";
    while (list.size() < 200000) list += "line_" + std::to_string(list.size()) + "=gamedata\\x.dds\n";
    const std::string main = "[main]\ninstallation_valid=0\nupdates_present=1\n";
    std::ofstream(CONFIG_FILE_NAME, std::ios::binary) << main << list << "[main]\ninstallation_valid=1\n";
    EXPECT_FALSE(load_launcher_state(kEnUs, kNow).installation_valid);
    EXPECT_EQ(read_config_bytes(CONFIG_FILE_NAME, main_section_settled).size(), 4096u);
    std::ofstream(CONFIG_FILE_NAME, std::ios::binary) << "[main]\nupdates_present=1\n" << std::string(100000, ';')
                                                      << "\ninstallation_valid=0\n";
    EXPECT_FALSE(load_launcher_state(kEnUs, kNow).installation_valid);
    EXPECT_TRUE(load_launcher_state(kEnUs, kNow).updates_present);
}

TEST_F(ConfigFileInWorkingDirectory, ReadsTheFileByItsRelativeName) {
    std::ofstream(CONFIG_FILE_NAME, std::ios::binary) << "[main]\r\ninstallation_valid=0\r\n";
    EXPECT_FALSE(load_launcher_state(kEnUs, kNow).installation_valid);
}

}  // namespace
}  // namespace qs

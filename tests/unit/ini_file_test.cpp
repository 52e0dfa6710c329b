#include "text/ini_file.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

// The names of the entries a look-up finds in section `s`, in file order.
std::vector<std::string_view> entry_names(const IniFile& ini, IniFile::Section s) {
    std::vector<std::string_view> names;
    for (auto walk = ini.entries(s); const auto e = walk.next();) names.push_back(e->name);
    return names;
}

struct LookupCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsTheFirstMatch) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(IniFile::parse(c.file).find(c.section, c.key), c.expected);
    EXPECT_EQ(IniFile::parse_in_place(c.file).find(c.section, c.key), c.expected) << "read in place";
    EXPECT_EQ(IniFile::parse_section(c.file, c.section).find(c.section, c.key), c.expected) << "that section alone";
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Syntax, IniLookup,
    ::testing::ValuesIn(std::vector<LookupCase>{
        {"plain", "[main]\nkey=value\n", "main", "key", "value"},
        {"crlf_endings", "[main]\r\nkey=value\r\n", "main", "key", "value"},
        {"lone_cr_endings", "[main]\rkey=value\rother=2", "main", "other", "2"},
        {"last_line_without_end", "[main]\nkey=value", "main", "key", "value"},
        {"utf8_bom_skipped", "\xEF\xBB\xBF[main]\nkey=value\n", "main", "key", "value"},
        {"utf16le_bom", "\xFF\xFE[\0m\0a\0i\0n\0]\0\n\0k\0=\0\x16\x04\n\0"s, "main", "k", "\xD0\x96"},
        {"utf16be_bom", "\xFE\xFF\0[\0m\0a\0i\0n\0]\0\n\0k\0=\xD8\x3D\xDE\x00"s, "main", "k",
         "\xF0\x9F\x98\x80"},
        // A second mark after UTF-16's own is text: it hides the header, in place or not.
        {"utf16le_second_mark", "\xFF\xFE\xFF\xFE[\0m\0a\0i\0n\0]\0\n\0k\0=\0\x31\0"s, "main", "k", std::nullopt},
        {"utf16_odd_last_byte", "\xFF\xFE[\0s\0]\0\n\0k\0=\0a\0b"s, "s", "k", "a\xEF\xBF\xBD"},
        {"utf16_lone_surrogate", "\xFF\xFE[\0s\0]\0\n\0k\0=\0\x00\xD8"s, "s", "k", "\xEF\xBF\xBD"},
        {"control_bytes_trimmed", "\t [main]\x01\n \x1Fkey = value \t\n", "main", "key", "value"},
        {"nul_trimmed", "[main]\nkey=value\0\0"s, "main", "key", "value"},
        {"section_name_not_trimmed", "[ main ]\nkey=1\n", " main ", "key", "1"},
        {"section_name_with_blanks_misses", "[ main ]\nkey=1\n", "main", "key", std::nullopt},
        {"header_with_comment_is_not_header", "[main]\nkey=1\n[other] ; note\nkey=2\n", "main", "key", "1"},
        {"semicolon_comment", "[main]\n;key=1\nkey=2\n", "main", "key", "2"},
        {"hash_is_not_comment", "[main]\n#key=1\n", "main", "#key", "1"},
        {"split_at_first_equals", "[main]\na = b = c\n", "main", "a", "b = c"},
        {"line_without_equals_ignored", "[main]\nkey\nkey=2\n", "main", "key", "2"},
        {"empty_name_never_found", "[main]\n=1\n", "main", "", std::nullopt},
        {"before_first_section_ignored", "key=1\n[main]\n", "main", "key", std::nullopt},
        {"backslash_kept", "[main]\nkey=a\\\n", "main", "key", "a\\"},
        {"first_section_hides_later", "[main]\na=1\n[main]\nb=2\n", "main", "b", std::nullopt},
        {"first_entry_wins", "[main]\nkey=1\nKEY=2\n", "main", "key", "1"},
        {"case_folded_names", "[MAIN]\nINSTALLATION_VALID=0\n", "main", "installation_valid", "0"},
        {"folding_is_ascii_only", "[m\xC3\xA4in]\nk=1\n", "M\xC3\x84IN", "k", std::nullopt},
        {"double_quotes_removed", "[main]\nkey=\"0\"\n", "main", "key", "0"},
        {"single_quotes_removed", "[main]\nkey='a b'\n", "main", "key", "a b"},
        {"one_pair_only", "[main]\nkey=\"\"x\"\"\n", "main", "key", "\"x\""},
        {"mismatched_quotes_kept", "[main]\nkey=\"x'\n", "main", "key", "\"x'"},
        {"lone_quote_kept", "[main]\nkey=\"\n", "main", "key", "\""},
        {"quoted_trailing_blank_kept", "[main]\nkey=\"0 \"\n", "main", "key", "0 "},
        {"found_empty_value", "[main]\nkey=\n", "main", "key", ""},
        {"missing_key", "[main]\nkey=1\n", "main", "other", std::nullopt},
        {"missing_section", "[main]\nkey=1\n", "other", "key", std::nullopt},
        {"empty_file", "", "main", "key", std::nullopt},
        {"empty_section_name", "[]\nkey=1\n", "", "key", "1"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, OneSectionReadLeavesTheOthersWithoutEntries) {
    const std::string file = "[components]\nline_0=a\n[Main]\nkey=1\n[components]\nline_1=b\n[MAIN]\nkey=2\n";
    const IniFile ini = IniFile::parse_section(file, "main");
    EXPECT_EQ(ini.find("main", "key"), "1");
    ASSERT_TRUE(ini.section("components"));
    EXPECT_FALSE(ini.entries(*ini.section("components")).next());
    EXPECT_EQ(ini.find("components", "line_0"), std::nullopt);
    EXPECT_EQ(IniFile::parse_section(file, "components").find("components", "line_0"), "a");
    EXPECT_EQ(IniFile::parse_section(file, "components").find("components", "line_1"), std::nullopt);
}

TEST(IniFile, FoundEmptyValueBeatsTheDefault) {
    const IniFile ini = IniFile::parse("[main]\nempty=\n");
    EXPECT_EQ(ini.read_string("main", "empty", "fallback"), "");
    EXPECT_EQ(ini.read_string("main", "missing", "fallback"), "fallback");
    EXPECT_EQ(ini.read_integer("main", "empty", 7), 7);
    EXPECT_EQ(ini.read_integer("main", "missing", 7), 7);
    EXPECT_EQ(IniFile::parse("[main]\nn=\"$10\"\n").read_integer("main", "n", 7), 16);
}

// What the reader forgives silently, told only when asked, with the 1-based line in the
// decoded text and the section it sits in.
struct FindingCase {
    const char* name;
    std::string file;
    std::vector<IniFinding> expected;
};

using Kind = IniFinding::Kind;

TEST(IniFindings, TellEveryForgivenLine) {
    const FindingCase cases[] = {
        {"clean_file", "; note\n[main]\nkey=1\n\n[other]\nkey=2\n", {}},
        {"keys_before_the_first_section", "key=1\n[main]\n", {{Kind::before_first_section, 1, "", "key=1"}}},
        {"duplicate_section", "[main]\n[x]\n[MAIN]\n", {{Kind::duplicate_section, 3, "MAIN", "[MAIN]"}}},
        {"duplicate_key", "[main]\nkey=1\n Key = 2\n", {{Kind::duplicate_key, 3, "main", "Key = 2"}}},
        {"no_equals", "[main]\nhello\n", {{Kind::no_equals, 2, "main", "hello"}}},
        {"hash_without_equals", "[main]\n# note\n", {{Kind::hash_line, 2, "main", "# note"}}},
        {"hash_with_equals_is_an_entry", "[main]\n#key=1\n", {{Kind::hash_line, 2, "main", "#key=1"}}},
        {"empty_name", "[main]\n=1\n", {{Kind::empty_name, 2, "main", "=1"}}},
        {"section_with_a_note_is_no_header", "[main]\n[other] ; x\n", {{Kind::not_a_header, 2, "main", "[other] ; x"}}},
        {"unclosed_header_before_the_first_section", "[main\nk=1\n",
         {{Kind::not_a_header, 1, "", "[main"}, {Kind::before_first_section, 2, "", "k=1"}}},
        {"bracket_line_with_equals_is_an_entry_too", "[main]\n[a=1\n", {{Kind::not_a_header, 2, "main", "[a=1"}}},
        {"keys_of_a_hidden_section_are_not_told_again", "[main]\nk=1\n[main]\nk=2\nk=3\n",
         {{Kind::duplicate_section, 3, "main", "[main]"}}},
        {"in_file_order", "a\n[s]\nk=1\n[s]\n[t]\nk=1\nK=2\n#\n",
         {{Kind::before_first_section, 1, "", "a"}, {Kind::duplicate_section, 4, "s", "[s]"},
          {Kind::duplicate_key, 7, "t", "K=2"}, {Kind::hash_line, 8, "t", "#"}}},
        {"lines_counted_across_crlf_and_cr", "[main]\r\n\r\nx\ry\n",
         {{Kind::no_equals, 3, "main", "x"}, {Kind::no_equals, 4, "main", "y"}}},
        {"utf16_lines", std::string("\xFF\xFE[\0m\0]\0\n\0z\0", 12), {{Kind::no_equals, 2, "m", "z"}}},
        // A header but for marks that show as nothing before its "[": told as that alone, and
        // what follows stays in the section before it.
        {"second_byte_order_mark_before_a_header", "\xEF\xBB\xBF\xEF\xBB\xBF[main]\nk=1\n",
         {{Kind::hidden_header, 1, "", "\xEF\xBB\xBF[main]"}, {Kind::before_first_section, 2, "", "k=1"}}},
        {"marks_before_a_later_header", "[main]\nk=1\n\u200B\u00A0 [update_components]\nk=2\n\u200B[a=b]\n",
         {{Kind::hidden_header, 3, "main", "\u200B\u00A0 [update_components]"}, {Kind::duplicate_key, 4, "main", "k=2"},
          {Kind::hidden_header, 5, "main", "\u200B[a=b]"}}},
        {"a_letter_before_a_header_is_no_mark", "[main]\n\u0430[b]\n", {{Kind::no_equals, 2, "main", "\u0430[b]"}}},
    };
    for (const FindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniFindings told;
        const IniFile with = IniFile::parse(c.file, &told);
        const std::vector<IniFinding>& findings = told.kept;
        ASSERT_EQ(findings.size(), c.expected.size());
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].kind, c.expected[i].kind) << i;
            EXPECT_EQ(findings[i].line, c.expected[i].line) << i;
            EXPECT_EQ(findings[i].section, c.expected[i].section) << i;
            EXPECT_EQ(findings[i].text, c.expected[i].text) << i;
        }
    }
}

TEST(IniFindings, AskingChangesNothingThatIsRead) {
    const std::string file = "x=0\n[main]\n#a=1\nkey=1\nKEY=2\nnoise\n\u200B[b=1]\n[MAIN]\nkey=3\n";
    IniFindings findings;
    const IniFile with = IniFile::parse(file, &findings);
    const IniFile without = IniFile::parse(file);
    for (const char* key : {"key", "#a", "x", "noise", "\u200B[b"})
        EXPECT_EQ(with.find("main", key), without.find("main", key)) << key;
    EXPECT_EQ(with.find("main", "key"), "1");
}

// A file of repeated lines is read as a file of one: a repeated section or key is never
// found, so the reader keeps none, and a kind's findings past the cap are only counted.
TEST(IniFindings, RepeatsAreCountedNotKept) {
    std::string file = "[main]\nkey=1\n";
    for (int i = 0; i < 30; ++i) file += "KEY=2\nnoise\n";
    for (int i = 0; i < 30; ++i) file += "[]\n[MAIN]\nkey=3\n";
    IniFindings findings;
    findings.kept_per_kind = 20;
    const IniFile ini = IniFile::parse(file, &findings);
    ASSERT_EQ(ini.section_count(), 2u);
    EXPECT_EQ(entry_names(ini, 0), std::vector<std::string_view>{"key"});
    EXPECT_EQ(entry_names(ini, 1), std::vector<std::string_view>{});
    EXPECT_EQ(ini.find("main", "key"), "1");
    EXPECT_EQ(ini.find("", "key"), std::nullopt);
    EXPECT_EQ(findings.total_of(Kind::duplicate_section), 59u);  // 29 of [] and 30 of [MAIN]
    EXPECT_EQ(findings.total_of(Kind::duplicate_key), 30u);      // none told of the hidden [MAIN]s
    EXPECT_EQ(findings.total_of(Kind::no_equals), 30u);
    std::size_t kept_no_equals = 0;
    for (const IniFinding& f : findings.kept) kept_no_equals += f.kind == Kind::no_equals;
    EXPECT_EQ(kept_no_equals, 20u);
    EXPECT_EQ(findings.kept.size(), 60u);
    for (std::size_t i = 1; i < findings.kept.size(); ++i) EXPECT_LT(findings.kept[i - 1].line, findings.kept[i].line);
}

TEST(EncodingOf, FollowsTheByteOrderMark) {
    const std::pair<std::string, TextEncoding> cases[] = {
        {"[main]", TextEncoding::utf8},
        {"", TextEncoding::utf8},
        {"\xEF\xBB\xBF[main]", TextEncoding::utf8_bom},
        {"\xFF\xFE[\0", TextEncoding::utf16_le},
        {"\xFE\xFF\0[", TextEncoding::utf16_be},
        {"\xEF\xBB", TextEncoding::utf8},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(encoding_of(bytes), expected) << bytes;
}

// Names and values point into text the IniFile owns: a short file, kept inside the string
// object itself, must survive the IniFile being moved.
TEST(IniFile, MovedFileKeepsItsValues) {
    IniFile ini = IniFile::parse("[s]\nk=v\n");
    std::vector<IniFile> files;
    files.push_back(std::move(ini));
    for (int i = 0; i < 8; ++i) files.push_back(IniFile::parse(""));  // the vector grows: the file moves again
    EXPECT_EQ(files.front().find("s", "k"), "v");
    ASSERT_TRUE(files.front().section("S"));
    EXPECT_EQ(entry_names(files.front(), 0), std::vector<std::string_view>{"k"});
}

// Many sections sharing entry names: each look-up lands in its own section, the first of
// duplicates wins, and a name missing from one section is not taken from another.
TEST(IniFile, EveryEntryOfManySectionsIsFound) {
    std::string file;
    for (int s = 0; s < 300; ++s) {
        file += "[Section" + std::to_string(s) + "]\n";
        for (int k = 0; k <= s % 40; ++k) file += "KEY" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\n";
        file += "key0=duplicate\n";
    }
    const IniFile ini = IniFile::parse(file);
    for (int s = 0; s < 300; ++s) {
        const std::string section = "section" + std::to_string(s);
        for (int k = 0; k <= s % 40; ++k) {
            EXPECT_EQ(ini.find(section, "key" + std::to_string(k)), std::to_string(s * 1000 + k)) << section << k;
        }
        EXPECT_EQ(ini.find(section, "key" + std::to_string(s % 40 + 1)), std::nullopt) << section;
        EXPECT_EQ(entry_names(ini, *ini.section(section)).front(), "KEY0");
    }
}

}  // namespace
}  // namespace qs

#include "launcher/explain_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/utf8_text.h"

namespace qs {
namespace {

// Fields: short date, long time, date separator, time separator, decimal, AM, PM.
const RegionalSettings kEnUs{"M/d/yyyy", "h:mm:ss tt", "/", ":", ".", "AM", "PM"};
const RegionalSettings kRuRu{"dd.MM.yyyy", "H:mm:ss", ".", ":", ",", "", ""};
constexpr std::uint32_t kEnglish = 0x0409;
constexpr std::uint32_t kRussian = 0x0419;

DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return encode_date_time({year, month, day, hour, minute, second, 0}).value_or(0.0);
}

const DateTime kNow = at(2026, 12, 15, 20);

ExplainInput input_for(std::string bytes, std::uint32_t lang = kEnglish, const RegionalSettings& s = kEnUs) {
    ExplainInput in;
    in.folder = "C:\\Games\\Quillstone";
    in.file.status = ConfigRead::Status::read;
    in.file.bytes = std::move(bytes);
    in.settings = s;
    in.locale_name = lang == kRussian ? "ru-RU" : "en-US";
    in.now = kNow;
    in.lang_id = lang;
    in.changelog_url = "https://example.org/zone/changes.html";
    return in;
}

std::vector<std::string> lines_of(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(report.substr(start, end - start));
    return lines;
}

bool has_line(const std::string& report, const std::string& expected) {
    for (std::string line : lines_of(report)) {
        line.erase(0, line.find_first_not_of(' '));
        if (line == expected) return true;
    }
    return false;
}

// Whether `expected` stand in the report one right after another, in this order.
bool has_run_of_lines(const std::string& report, const std::vector<std::string>& expected) {
    std::vector<std::string> lines = lines_of(report);
    for (std::string& line : lines) line.erase(0, line.find_first_not_of(' '));
    for (std::size_t i = 0; i + expected.size() <= lines.size(); ++i)
        if (std::equal(expected.begin(), expected.end(), lines.begin() + static_cast<std::ptrdiff_t>(i))) return true;
    return expected.empty();
}

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// UTF-16 LE bytes, without a byte-order mark.
std::string utf16_le(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The same, big-endian.
std::string utf16_be(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

std::string not_utf8_on_line(int line) {
    return "Bytes that are not valid UTF-8, first on line " + std::to_string(line) +
           ": the file was likely saved in a legacy code page (such as Windows-1251), not in UTF-8. Such characters "
           "show as \"\xEF\xBF\xBD\".";
}

std::string utf16_hint(const char* encoding) {
    return std::string("The bytes look like ") + encoding +
           " without a byte-order mark (a NUL in every other byte). The launcher reads UTF-16 only with its mark, so "
           "it read them as UTF-8 and found none of its sections. Save the file as UTF-8, or as UTF-16 with a "
           "byte-order mark.";
}

// Component lines in Russian and in Chinese, as UTF-16 text: fewer than half of the high
// bytes are NUL, as the letters put none there.
const std::u16string kRussianComponents =
    u"[update_components]\r\nlines_count=3\r\nline_0=Основные скрипты и модели оружия сталкеров\r\n"
    u"line_1=Оружейный пакет: новые винтовки и пистолеты\r\nline_2=Карты: Затон, Юпитер, Припять\r\n";
const std::u16string kChineseComponents =
    u"[update_components]\r\nlines_count=1\r\nline_0=核心脚本与地图更新包核心脚本与地图更新包核心脚本与地图更新包"
    u"核心脚本与地图更新包核心脚本与地图更新包核心脚本与地图更新包\r\n";

// Bytes that are no text: 16-bit numbers below 256, as a table of small values holds them.
std::string small_numbers() {
    std::string out;
    for (int i = 0; i < 64; ++i) {
        out += static_cast<char>(0x80 + i);
        out += '\0';
    }
    return out;
}

struct ReportCase {
    const char* name;
    std::string file;
    std::vector<std::string> expected_lines;
    std::vector<std::string> absent_lines = {};  // lines that must not be in the report
    std::vector<std::string> in_order = {};      // lines that must stand one right after another
};

// One row per kind of finding: the lines that tell it, as they stand in the report.
class ExplainReportLines : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ExplainReportLines, HoldTheFinding) {
    const ReportCase& c = GetParam();
    const std::string report = explain_report(input_for(c.file));
    for (const std::string& expected : c.expected_lines)
        EXPECT_TRUE(has_line(report, expected)) << "missing line: " << expected << "\nin:\n" << report;
    for (const std::string& absent : c.absent_lines)
        EXPECT_FALSE(has_line(report, absent)) << "line that must be absent: " << absent << "\nin:\n" << report;
    EXPECT_TRUE(has_run_of_lines(report, c.in_order)) << "lines not one after another as listed\nin:\n" << report;
}

using namespace std::string_literals;

constexpr const char* kGame = "starts bin\\xrEngine.exe with the command line \"xrEngine.exe -no_staging\"";
constexpr const char* kSilent = "starts CheckUpdates.exe with the command line \"CheckUpdates.exe silent\"";
constexpr const char* kFast = "starts CheckUpdates.exe with the command line \"CheckUpdates.exe fast\"";
const std::string kRecent = "last_update_check=12/15/2026 7:45:30 PM\n";
const std::string kNotUtf8 =
    "Bytes that are not valid UTF-8, first on line 3: the file was likely saved in a legacy code page (such as "
    "Windows-1251), not in UTF-8. Such characters show as \"\xEF\xBF\xBD\".";
const std::string kGameEndRule =
    "Once the game runs, it waits for its end. A game that ends within 60 s of its start with a Windows error code "
    "(0xC0000000 to 0xCFFFFFFF, other than 0xC000013A), with 0xE06D7363 (a C++ exception nobody caught) or with "
    "0x800711C7 (a file that Smart App Control blocked), and was not killed with left Ctrl + F4, is reported in a box with its code and a reason; the launcher then ends with "
    "that code. Any other end gives 0.";
const std::string kFuture = "A time in the future counts by its distance, as a past one does.";

INSTANTIATE_TEST_SUITE_P(
    Findings, ExplainReportLines,
    ::testing::ValuesIn(std::vector<ReportCase>{
        // the file
        {"utf8", "[main]\n", {"Folder: C:\\Games\\Quillstone", "update_configuration.ini: 7 bytes, UTF-8"}},
        {"utf8_bom", "\xEF\xBB\xBF[main]\n", {"update_configuration.ini: 10 bytes, UTF-8 with BOM"}},
        {"utf16_le", std::string("\xFF\xFE[\0]\0", 6), {"update_configuration.ini: 6 bytes, UTF-16 LE"},
         {"Bytes that are not valid UTF-8, first on line 1: the file was likely saved in a legacy code page (such as "
          "Windows-1251), not in UTF-8. Such characters show as \"\xEF\xBF\xBD\"."}},
        // Windows-1251 "Кор": three bytes that are no UTF-8, each shown as U+FFFD.
        {"legacy_code_page", "[update_components]\nlines_count=1\nline_0=\xCA\xEE\xF0 1.2\n",
         {"update_configuration.ini: 49 bytes, UTF-8", kNotUtf8, "- \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD 1.2"}},
        {"legacy_code_page_lines_counted_as_the_reader_does", "[main]\r\n\rx=\xE9\n", {kNotUtf8}},
        {"overlong_utf8_is_not_utf8", "[main]\n\nx=\xC0\xAF\n", {kNotUtf8}},
        {"valid_utf8_bom_and_cyrillic", "\xEF\xBB\xBF[main]\n\nx=\xD0\x96\xF0\x9F\x98\x80\n", {"x: not a key the launcher reads"},
         {kNotUtf8}},
        // Control characters, NUL included, show as their pictures: the window and the file say the same.
        {"controls_in_a_value_shown", "[main]\nupdates_present=\"1\0\x01" "2\"\n"s,
         {"updates_present = \"1\xE2\x90\x80\xE2\x90\x81" "2\"",
          "read as \"1\xE2\x90\x80\xE2\x90\x81" "2\" (the enclosing quotes removed)",
          "not an integer: \"\xE2\x90\x80\" after the digits; the default 0 is taken", "-> update waiting: no"}},
        {"controls_in_components_shown", "[update_components]\nlines_count=3\nline_0=Maps\nline_1=Sou\0nds\nline_2=We\tapons\x7F\n"s,
         {"- Maps", "- Sou\xE2\x90\x80nds", "- We\xE2\x90\x89" "apons\xE2\x90\xA1"}},
        {"utf16_be", std::string("\xFE\xFF\0[\0]", 6), {"update_configuration.ini: 6 bytes, UTF-16 BE"}},
        // integers
        {"decimal", "[main]\ninstallation_valid=1\n", {"installation_valid = 1", "decimal 1", "-> installation valid: yes"}},
        {"hexadecimal", "[main]\nupdates_present=$1F\n", {"hexadecimal $1F is 31", "-> update waiting: yes"}},
        {"octal_and_binary", "[main]\ninstallation_valid=&0\nupdates_present=%0\n",
         {"octal &0 is 0", "binary %0 is 0", "-> installation valid: no"}},
        {"quoted_trailing_blank", "[main]\ninstallation_valid=\"0 \"\n",
         {"installation_valid = \"0 \"", "read as \"0 \" (the enclosing quotes removed)",
          "not an integer: a blank after the digits; the default 1 is taken", "-> installation valid: yes"}},
        {"a_word", "[main]\nupdates_present=yes\n",
         {"not an integer: \"y\" where a digit should be; the default 0 is taken", "-> update waiting: no"}},
        {"empty_value", "[main]\ninstallation_valid=\n", {"not an integer: empty; the default 1 is taken"}},
        {"tab_after_the_digits", "[main]\nupdates_present=\"1\t\"\n",
         {"not an integer: a blank after the digits; the default 0 is taken"}},
        {"cyrillic_digit_told_whole", "[main]\nupdates_present=1\xD0\xB0\n",
         {"not an integer: \"\xD0\xB0\" after the digits; the default 0 is taken"}},
        {"overflow", "[main]\nupdates_present=2147483648\n",
         {"not an integer: beyond the decimal range, -2147483648 to 2147483647 (only hexadecimal, octal and binary may "
          "use all 32 bits); the default 0 is taken"}},
        {"negative_overflow", "[main]\ninstallation_valid=-2147483649\n",
         {"not an integer: beyond the decimal range, -2147483648 to 2147483647 (only hexadecimal, octal and binary may "
          "use all 32 bits); the default 1 is taken"}},
        {"hexadecimal_over_32_bits", "[main]\nupdates_present=$100000000\n",
         {"not an integer: more than 32 bits; the default 0 is taken"}},
        {"all_32_bits_of_hexadecimal", "[main]\nupdates_present=$FFFFFFFF\n", {"hexadecimal $FFFFFFFF is -1"}},
        {"too_long", "[main]\nupdates_present=" + std::string(256, '1') + "\n",
         {"not an integer: 256 bytes or more; the default 0 is taken"}},
        {"absent_keys", "[main]\n",
         {"installation_valid: absent; the default \"1\" is taken", "updates_present: absent; the default \"0\" is taken"}},
        {"unknown_key", "[main]\ncolour=blue\n", {"colour: not a key the launcher reads"}},
        // A key within two edits of one the launcher reads, letter case folded, names it.
        {"near_miss_keys",
         "[main]\ninstalation_valid=0\nUPDATE_PRESENT=1\nlast_updatecheck=\nlines_count=2\n"
         "[update_components]\nline_count=2\nlines_cnt=1\n",
         {"instalation_valid: not a key the launcher reads; installation_valid was probably meant",
          "UPDATE_PRESENT: not a key the launcher reads; updates_present was probably meant",
          "last_updatecheck: not a key the launcher reads; last_update_check was probably meant",
          "lines_count is read in [update_components], not in [main]",
          "line_count: not a key the launcher reads; lines_count was probably meant",
          "lines_cnt: not a key the launcher reads; lines_count was probably meant"}},
        // A key of the other section, or a near miss of one, is told where it belongs:
        // following "was probably meant" alone would leave it unread.
        {"keys_of_the_other_section",
         "[main]\nLINES_COUNT=2\nline_count=2\nline_0=Core\nline_05=x\n"
         "[update_components]\ninstallation_valid=0\nupdate_present=1\nlast_update_check=12/15/2026\n",
         {"LINES_COUNT is read in [update_components], not in [main]",
          "line_count: not a key the launcher reads; lines_count was probably meant, which is read in "
          "[update_components], not in [main]",
          "line_0 is read in [update_components], not in [main]", "line_05: not a key the launcher reads",
          "installation_valid is read in [main], not in [update_components]",
          "update_present: not a key the launcher reads; updates_present was probably meant, which is read in [main], "
          "not in [update_components]",
          "last_update_check is read in [main], not in [update_components]",
          "installation_valid: absent; the default \"1\" is taken", "lines_count: absent; the default \"0\" is taken"},
         {"LINES_COUNT: not a key the launcher reads", "installation_valid: not a key the launcher reads"}},
        // A character that is not what it looks like is named, with where it stands; a key
        // that reads exactly as written is never offered as what was meant.
        {"look_alike_characters",
         "[main]\ninstallation_valid\u00A0=0\ninst\u0430llation_valid=0\n\u200Bupdates_present=1\n"
         "updates\u2060_present=1\nlast_update_check\uFEFF\u200B\u200B\u00A0\u2009\u3000=\nlines_c\u043Eunt=2\n"
         "instalation_v\u0430lid=0\nupdates_pr\u00E9sent=1\n\u0456nstallation_valid=0\n",
         {"installation_valid\u00A0: not a key the launcher reads, as it holds U+00A0 NO-BREAK SPACE after the name",
          "inst\u0430llation_valid: not a key the launcher reads, as it holds U+0430 (Cyrillic, not the Latin "
          "\"a\") after \"inst\"",
          "\u200Bupdates_present: not a key the launcher reads, as it holds U+200B ZERO WIDTH SPACE at its start",
          "updates\u2060_present: not a key the launcher reads, as it holds U+2060 WORD JOINER after \"updates\"",
          // The first is named, the others counted.
          "last_update_check\uFEFF\u200B\u200B\u00A0\u2009\u3000: not a key the launcher reads, as it holds U+FEFF "
          "ZERO WIDTH NO-BREAK SPACE after the name, and 5 more such",
          "lines_c\u043Eunt: not a key the launcher reads, as it holds U+043E (Cyrillic, not the Latin "
          "\"o\") after \"lines_c\"; lines_count is read in [update_components], not in [main]",
          "instalation_v\u0430lid: not a key the launcher reads, as it holds U+0430 (Cyrillic, not the Latin "
          "\"a\") after \"instalation_v\"; installation_valid was probably meant",
          "updates_pr\u00E9sent: not a key the launcher reads, as it holds U+00E9 after \"updates_pr\"; updates_present "
          "was probably meant",
          "\u0456nstallation_valid: not a key the launcher reads, as it holds U+0456 (Cyrillic, not the "
          "Latin \"i\") at its start",
          "installation_valid: absent; the default \"1\" is taken", "updates_present: absent; the default \"0\" is taken"},
         {"installation_valid\u00A0: not a key the launcher reads; installation_valid was probably meant",
          "inst\u0430llation_valid: not a key the launcher reads; installation_valid was probably meant"}},
        {"duplicated_read_key_is_read", "[main]\nupdates_present=0\nUpdates_Present=1\n", {"-> update waiting: no"},
         {"updates_present: not a key the launcher reads", "Updates_Present: not a key the launcher reads"}},
        // the last check
        {"separators_date_and_time", "[main]\n" + kRecent,
         {"date-time 2026-12-15 19:45:30, matched by the locale's separators (date and time)"},
         {"last_update_check: not a key the launcher reads"}},
        {"date_alone", "[main]\nlast_update_check=12/14/2026\n",
         {"date-time 2026-12-14 00:00:00, matched by the locale's separators (date alone, at midnight)"}},
        {"bare_time", "[main]\nlast_update_check=19:45\n",
         {"date-time 1899-12-30 19:45:00, matched by the locale's separators (time alone, on 1899-12-30)"}},
        {"long_time_pattern", "[main]\nlast_update_check=7:45:30 PM\n",
         {"date-time 1899-12-30 19:45:30, matched by the short date and long time patterns (time alone, on "
          "1899-12-30)"}},
        {"iso_on_an_english_system", "[main]\nlast_update_check=2026-12-15 19:45:30\n",
         {"not understood: it fits neither the separators (date \"/\", time \":\") nor the patterns \"M/d/yyyy\" and "
          "\"h:mm:ss tt\"; taken as two days before now: 2026-12-13 20:00:00"}},
        {"no_last_check", "[main]\n",
         {"not understood: the text is empty; taken as two days before now: 2026-12-13 20:00:00"}},
        // the 24-hour rule
        {"checked_this_second", "[main]\nlast_update_check=12/15/2026 8:00:00 PM\n",
         {"The last check was 0 s ago (0 s).", "Not more than 86400 s: no background check is due."}},
        {"checked_recently", "[main]\n" + kRecent,
         {"The last check was 14 min 30 s ago (870 s).", "Not more than 86400 s: no background check is due."}},
        {"exactly_a_day", "[main]\nlast_update_check=12/14/2026 8:00:00 PM\n",
         {"The last check was 1 d ago (86400 s).", "Not more than 86400 s: no background check is due."}},
        {"a_second_more", "[main]\nlast_update_check=12/14/2026 7:59:59 PM\n",
         {"The last check was 1 d 1 s ago (86401 s).", "More than 86400 s: a background check is due."}},
        {"in_the_future", "[main]\nlast_update_check=12/17/2026 8:00:00 AM\n", {},
         {},
         {"The last check is 1 d 12 h in the future (129600 s). " + kFuture,
          "More than 86400 s: a background check is due."}},
        // Day 0 itself is after the epoch: no half-day correction.
        {"checked_on_day_0", "[main]\nlast_update_check=12/30/1899\n",
         {"The last check was 46371 d 20 h ago (4006526400 s)."}},
        {"exactly_a_day_in_the_future", "[main]\nlast_update_check=12/16/2026 8:00:00 PM\n", {},
         {},
         {"The last check is 1 d in the future (86400 s). " + kFuture,
          "Not more than 86400 s: no background check is due."}},
        // the components
        {"components", "[update_components]\nlines_count=3\nline_2=Maps\nline_0=Core\nline_05=x\nline_3=y\nline_1=\n",
         {"lines_count = 3", "The prompt would list:", "- Core", "- Maps", "line_05: leading zeros; it is not line_5",
          "line_3: beyond lines_count 3", "line_1: empty"},
         {"lines_count: not a key the launcher reads"}},
        {"line_00_is_not_line_0", "[update_components]\nlines_count=1\nline_00=x\n",
         {"line_00: leading zeros; it is not line_0", "The prompt would list no component lines."}},
        {"component_duplicate", "[update_components]\nlines_count=1\nline_0=a\nLINE_0=b\n",
         {"- a", "line 4: LINE_0=b: a later duplicate; the first one counts"}},
        {"empty_later_duplicate", "[update_components]\nlines_count=1\nline_0=a\nline_0=\n",
         {"- a", "line 4: line_0=: a later duplicate; the first one counts"}, {"line_0: empty"}},
        // The later one is told with its line and text: the author sees which component is missing.
        {"later_duplicate_told_with_its_line", "[update_components]\nlines_count=1\nline_0=\nline_0=Core scripts\n",
         {"The prompt would list no component lines."}, {},
         {"Skipped:", "line_0: empty", "line 4: line_0=Core scripts: a later duplicate; the first one counts"}},
        {"duplicate_beyond_the_count", "[update_components]\nlines_count=1\nline_0=a\nline_5=b\nline_5=c\n",
         {"line_5: beyond lines_count 1"}, {"line_5: a later duplicate; the first one counts"},
         {"line_5: beyond lines_count 1", "line_5: beyond lines_count 1"}},
        {"duplicate_count_is_no_skipped_line", "[update_components]\nlines_count=1\nline_0=a\nlines_count=2\n",
         {"- a", "line 4: lines_count=2: a duplicate key in [update_components]; the first one counts"}, {"Skipped:"}},
        {"unreadable_count", "[update_components]\nlines_count=two\nline_0=a\n",
         {"not an integer: \"t\" where a digit should be; the default 0 is taken",
          "The prompt would list no component lines.", "line_0: beyond lines_count 0"}},
        {"no_components_section", "[main]\n", {"The section is absent: no component lines."}},
        // what the reader forgives
        {"clean", "[main]\n" + kRecent, {"None."}},
        {"before_first_section", "updates_present=1\n[main]\n",
         {"line 1: updates_present=1: before the first section, ignored", "-> update waiting: no"}},
        // Fuzzing found a file of many short lines slow to report: each is still told, in order.
        {"many_lone_cr_lines_before_first_section", "a\rb\r\rc\r[main]\n",
         {"line 1: a: before the first section, ignored", "line 2: b: before the first section, ignored",
          "line 4: c: before the first section, ignored"}},
        {"duplicate_section", "[main]\n[MAIN]\nupdates_present=1\n",
         {"line 2: [MAIN]: a duplicate section; the first one counts", "-> update waiting: no"}},
        {"duplicate_key", "[main]\nupdates_present=0\nupdates_present=1\n",
         {"line 3: updates_present=1: a duplicate key in [main]; the first one counts", "-> update waiting: no"}},
        {"no_equals", "[main]\nupdates_present 1\n", {"line 2: updates_present 1: no \"=\", ignored"}},
        {"hash", "[main]\n# updates_present=1\n",
         {"line 2: # updates_present=1: \"#\" does not start a comment here, only \";\" does",
          "# updates_present: not a key the launcher reads; updates_present was probably meant"}},
        {"empty_name", "[main]\n=1\n", {"line 2: =1: no name before \"=\", never read"}},
        {"exactly_21_of_a_kind", "[main]\n" + repeated("junk\n", 21), {}, {"line 22: junk: no \"=\", ignored"},
         {"line 21: junk: no \"=\", ignored", "... and 1 more like these, not shown"}},
        // Each kind has a cap of its own, and those that change what is read come first.
        {"a_cap_per_kind", "[main]\n" + repeated("# note\n", 25) + repeated("junk\n", 3) + "[Main]\n",
         {"line 21: # note: \"#\" does not start a comment here, only \";\" does",
          "... and 5 more like these, not shown"},
         {"line 22: # note: \"#\" does not start a comment here, only \";\" does"},
         {"Mistakes the reader forgives silently", "line 30: [Main]: a duplicate section; the first one counts",
          "line 27: junk: no \"=\", ignored", "line 28: junk: no \"=\", ignored", "line 29: junk: no \"=\", ignored",
          "line 2: # note: \"#\" does not start a comment here, only \";\" does"}},
        // Sections no look-up asks for, and [ lines that are no header, with why.
        {"near_misses_of_the_launchers_sections",
         "[ main ]\nupdates_present=1\n[main] ; note\n[Update_Components\t]\nlines_count=1\n[extra]\n[main\n",
         {"installation_valid: absent; the default \"1\" is taken",
          "line 3: [main] ; note: no section header, since text follows the \"]\" (a header takes no comment); no "
          "section starts here",
          "line 7: [main: no section header, since it does not end with \"]\"; no section starts here"},
         {"None."},
         {"Sections the launcher does not read", "[ main ]: never read; it differs from [main] only by blanks",
          "[Update_Components\xE2\x90\x89]: never read; it differs from [update_components] only by blanks",
          "[extra]: never read", ""}},
        {"read_sections_are_not_listed", "[MAIN]\n[update_components]\n[]\n", {"[]: never read"},
         {"[MAIN]: never read", "[update_components]: never read"}},
        {"many_unread_sections", "[main]\n" + [] {
             std::string f;
             for (int i = 0; i < 22; ++i) f += "[s" + std::to_string(i) + "]\n";
             return f;
         }(), {"[s19]: never read"}, {"[s20]: never read"},
         {"[s19]: never read", "... and 2 more like these, not shown"}},
        // Later duplicates of line keys are told whatever other sections hold, up to the cap
        // and counted past it; those of another section are not components.
        {"component_duplicates_after_many_elsewhere",
         "[main]\n" + repeated("installation_valid=1\n", 26) +
             "[update_components]\nlines_count=2\nline_0=\nline_0=Core scripts\nline_1=Maps\n",
         {"line_0: empty", "line 31: line_0=Core scripts: a later duplicate; the first one counts"}, {},
         {"Skipped:", "line_0: empty"}},
        {"component_duplicates_past_the_cap_are_counted",
         "[update_components]\nlines_count=40\n" + [] {
             std::string f;
             for (int round = 0; round < 2; ++round)
                 for (int i = 0; i < 30; ++i) f += "line_" + std::to_string(i) + "=c" + std::to_string(i) + "\n";
             return f;
         }(),
         {"line 52: line_19=c19: a later duplicate; the first one counts"},
         {"line 53: line_20=c20: a later duplicate; the first one counts"},
         {"line 52: line_19=c19: a later duplicate; the first one counts", "... and 10 more like these, not shown"}},
        {"line_keys_of_another_section_are_no_components",
         "[other]\nline_0=a\nline_0=b\n[update_components]\nlines_count=1\nline_0=c\n",
         {"- c", "line 3: line_0=b: a duplicate key in [other]; the first one counts"},
         {"line 3: line_0=b: a later duplicate; the first one counts", "Skipped:"}},
        // Each line is told once, by the reason that explains it best.
        {"a_line_told_once", "[main]\n[a] ;n=1\n[a] ;n=1\n#x=1\n#x=1\n",
         {"line 3: [a] ;n=1: no section header, since text follows the \"]\" (a header takes no comment); no section "
          "starts here",
          "line 5: #x=1: \"#\" does not start a comment here, only \";\" does"},
         {"line 3: [a] ;n=1: a duplicate key in [main]; the first one counts",
          "line 5: #x=1: a duplicate key in [main]; the first one counts"}},
        {"duplicate_section_before_duplicate_key", "[main]\nx=1\nx=2\n[MAIN]\n", {}, {},
         {"line 4: [MAIN]: a duplicate section; the first one counts",
          "line 3: x=2: a duplicate key in [main]; the first one counts"}},
        // What the author most likely did wrong.
        {"utf16_le_without_bom", std::string("[\0m\0a\0i\0n\0]\0\r\0\n\0x\0=\0\x16\x04\r\0\n\0", 26),
         {"update_configuration.ini: 26 bytes, UTF-8",
          "The bytes look like UTF-16 LE without a byte-order mark (a NUL in every other byte). The launcher reads "
          "UTF-16 only with its mark, so it read them as UTF-8 and found none of its sections. Save the file as UTF-8, "
          "or as UTF-16 with a byte-order mark."}},
        {"utf16_be_without_bom", std::string("\0[\0m\0a\0i\0n\0]\0\n", 14),
         {"The bytes look like UTF-16 BE without a byte-order mark (a NUL in every other byte). The launcher reads "
          "UTF-16 only with its mark, so it read them as UTF-8 and found none of its sections. Save the file as UTF-8, "
          "or as UTF-16 with a byte-order mark."}},
        // U+0400 puts its NUL in the other byte: one such character does not hide the rest.
        {"utf16_le_without_bom_with_a_nul_in_the_other_byte", utf16_le(u"[update_components]\r\nline_0=\u0400\r\n"),
         {"The bytes look like UTF-16 LE without a byte-order mark (a NUL in every other byte). The launcher reads "
          "UTF-16 only with its mark, so it read them as UTF-8 and found none of its sections. Save the file as UTF-8, "
          "or as UTF-16 with a byte-order mark."}},
        // UTF-16 in any script, not only in one that puts a NUL in every other byte.
        {"utf16_le_without_bom_in_russian", utf16_le(kRussianComponents), {utf16_hint("UTF-16 LE")}},
        {"utf16_be_without_bom_in_russian", utf16_be(kRussianComponents), {utf16_hint("UTF-16 BE")}},
        {"utf16_le_without_bom_in_chinese", utf16_le(kChineseComponents), {utf16_hint("UTF-16 LE")}},
        // Few NULs, as text of another script has: a tab is text, and one NUL in 20 units
        // (between 1 in 32 and 1 in 16) is enough when every unit is text.
        {"utf16_with_a_tab_and_few_nuls",
         utf16_le(u"компоненты\tобновленияосновныескриптыоружиекартызвукитекстурымоделидиалоги=да\r\n"),
         {utf16_hint("UTF-16 LE")}},
        {"utf8_in_russian_is_no_utf16", "[update_components]\nlines_count=1\nline_0=Основные скрипты\n", {},
         {utf16_hint("UTF-16 LE"), utf16_hint("UTF-16 BE")}},
        // One hint, the one the bytes bear out: NULs in every other byte are no legacy code page,
        // whose bytes above 0x7F would be the first thing the other hint points at.
        {"utf16_with_latin_1_letters_gets_one_hint", utf16_le(u"[main]\r\nx=caf\u00E9\r\n"), {utf16_hint("UTF-16 LE")},
         {not_utf8_on_line(3)}},
        {"binary_gets_one_hint", small_numbers(), {utf16_hint("UTF-16 LE")}, {not_utf8_on_line(1)}},
        // What a power loss while the file was written can leave.
        {"only_nuls", std::string(4096, '\0'),
         {"update_configuration.ini: 4096 bytes, UTF-8",
          "The file holds only NUL bytes, as a write cut short by a power loss leaves it: every value takes its "
          "default."}},
        {"a_few_nuls_are_no_utf16", std::string("[main]\nx=\0\0\0\n", 13), {},
         {"The bytes look like UTF-16 LE without a byte-order mark (a NUL in every other byte). The launcher reads "
          "UTF-16 only with its mark, so it read them as UTF-8 and found none of its sections. Save the file as UTF-8, "
          "or as UTF-16 with a byte-order mark."}},
        {"comment_after_a_value", "[main]\ninstallation_valid=1 ; repaired\nlast_update_check=12/15/2026 ; today\n",
         {"not an integer: a blank after the digits; the default 1 is taken",
          "\";\" starts a comment only at the start of a line: here it is part of the value."},
         {},
         {"not an integer: a blank after the digits; the default 1 is taken",
          "\";\" starts a comment only at the start of a line: here it is part of the value."}},
        // Quotes say the author meant the whole text, ";" included.
        {"semicolon_in_a_quoted_value",
         "[main]\nupdates_present=\"0 ; repaired\"\nlast_update_check='12/15/2026 ; today'\n",
         {"not an integer: a blank after the digits; the default 0 is taken", "-> update waiting: no"},
         {"\";\" starts a comment only at the start of a line: here it is part of the value."}},
        {"semicolon_in_a_value_that_reads", "[main]\nupdates_present=\"1\"\n", {},
         {"\";\" starts a comment only at the start of a line: here it is part of the value."}},
        // A mark that shows as nothing before a header hides the section, and is named.
        {"second_byte_order_mark", "\xEF\xBB\xBF\xEF\xBB\xBF[main]\ninstallation_valid=0\n",
         {"update_configuration.ini: 34 bytes, UTF-8 with BOM", "-> installation valid: yes",
          "line 1: \xEF\xBB\xBF[main]: a byte-order mark (U+FEFF) stands before the \"[\", so no section starts here",
          "line 2: installation_valid=0: before the first section, ignored"},
         {"line 1: \xEF\xBB\xBF[main]: before the first section, ignored"},
         {"[main]", "The section is absent: every key takes its default.",
          "line 1: \xEF\xBB\xBF[main]: a byte-order mark (U+FEFF) stands before the \"[\", so no section starts here"}},
        {"mark_before_a_later_header", "[main]\n\u200B[update_components]\nlines_count=1\nline_0=a\n",
         {"lines_count is read in [update_components], not in [main]",
          "line 2: \u200B[update_components]: U+200B ZERO WIDTH SPACE stands before the \"[\", so no section starts "
          "here"},
         {"line 2: \u200B[update_components]: no \"=\", ignored"},
         {"The section is absent: no component lines.",
          "line 2: \u200B[update_components]: U+200B ZERO WIDTH SPACE stands before the \"[\", so no section starts "
          "here"}},
        {"soft_hyphen_before_a_header", "[main]\n\u00AD[update_components]\nlines_count=1\n",
         {"line 2: \u00AD[update_components]: U+00AD SOFT HYPHEN stands before the \"[\", so no section starts here"},
         {"line 2: \u00AD[update_components]: no \"=\", ignored"}},
        // Told under the section it hides, not under another that is absent too.
        {"hidden_header_under_its_own_section", "[other]\n\u200B[update_components]\n", {}, {},
         {"The section is absent: every key takes its default.", "installation_valid: absent; the default \"1\" is taken"}},
        {"an_empty_file_is_no_power_loss", "", {"update_configuration.ini: 0 bytes, UTF-8"},
         {"The file holds only NUL bytes, as a write cut short by a power loss leaves it: every value takes its "
          "default."}},
        // No entry beyond INT32_MAX is a component line, wherever it stands.
        {"line_keys_at_the_count_limit", "[main]\nline_2147483647=x\nline_2147483646=y\n",
         {"line_2147483647: not a key the launcher reads",
          "line_2147483646 is read in [update_components], not in [main]"},
         {"line_2147483647 is read in [update_components], not in [main]"}},
        // Look-alikes of other scripts are not called Cyrillic; code points past U+FFFF keep their digits.
        {"greek_turkish_and_astral_characters",
         "[main]\nlines_c\u03BFunt=2\n\u0131nstallation_valid=0\nlast_update\U0001F3AE_check=1\n",
         {"lines_c\u03BFunt: not a key the launcher reads, as it holds U+03BF (not the Latin \"o\") after \"lines_c\"; "
          "lines_count is read in [update_components], not in [main]",
          "\u0131nstallation_valid: not a key the launcher reads, as it holds U+0131 (not the Latin \"i\") at its start",
          "last_update\U0001F3AE_check: not a key the launcher reads, as it holds U+1F3AE after \"last_update\""}},
        // A name with bytes that are no UTF-8 is no disguise to look into.
        {"invalid_utf8_in_a_name_is_no_disguise", "[main]\ninst\xC3llation_valid=0\n",
         {"inst\xEF\xBF\xBDllation_valid: not a key the launcher reads; installation_valid was probably meant"}},
        {"both_sections_absent", "[other]\n",
         {"The section is absent: every key takes its default.", "The section is absent: no component lines."}},
        {"main_present_but_empty", "[main]\n", {}, {"The section is absent: every key takes its default."}},
        // Bytes that are no UTF-8, whatever their shape.
        {"encoded_surrogate_is_not_utf8", "[main]\n\nx=\xED\xA0\x80\n", {kNotUtf8}},
        {"code_point_past_10ffff_is_not_utf8", "[main]\n\nx=\xF4\x90\x80\x80\n", {kNotUtf8}},
        {"bom_then_windows_1251", "\xEF\xBB\xBF[main]\n\nx=\xCA\xEE\xF0\n",
         {"update_configuration.ini: 17 bytes, UTF-8 with BOM", kNotUtf8}},
        // the decision
        {"nothing_asked_stale", "[main]\n", {"It asks nothing and:", kGame, kSilent}, {},
         {kSilent, kGameEndRule}},
        {"error_box", "[main]\ninstallation_valid=0\nupdates_present=1\n",
         {"It shows the error box \"Mod files in inconsistent state, update is required. Do you want to update now?\". "
          "Then:",
          "The rule applies only when nothing is asked, and this start asks."},
         {kGameEndRule},  // no answer starts the game
         {"Yes:", kFast, "No, Esc or closing the box:", "starts nothing"}},
        {"update_prompt", "[main]\nupdates_present=1\n",
         {"It shows the update prompt \"New update found. Do you want to update the mod now?\". Then:"},
         {},
         {"Yes:", kFast, "No, or closing the prompt with Alt+F4:", kGame, "Change log (opens https://example.org/zone/changes.html in the browser):",
          "starts nothing", kGameEndRule}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExplainReport, ListsOfOneKindAreCutShortAfterTwenty) {
    std::string file = "[main]\n";
    for (int i = 0; i < 25; ++i) file += "junk\n";                     // lines 2 to 26: no "="
    file += "[update_components]\nlines_count=1\n";
    for (int i = 1; i <= 23; ++i) file += "line_" + std::to_string(i) + "=x\n";  // beyond the count
    const std::string report = explain_report(input_for(file));
    EXPECT_TRUE(has_line(report, "line 21: junk: no \"=\", ignored"));
    EXPECT_FALSE(has_line(report, "line 22: junk: no \"=\", ignored"));
    EXPECT_TRUE(has_line(report, "... and 5 more like these, not shown"));
    EXPECT_TRUE(has_line(report, "line_20: beyond lines_count 1"));
    EXPECT_FALSE(has_line(report, "line_21: beyond lines_count 1"));
    EXPECT_TRUE(has_line(report, "... and 3 more like these, not shown"));
}

// Whatever bytes the file holds, the report's own text is UTF-8 with no control character
// but its line ends: what a window shows is what a file shows.
TEST(ExplainReport, HoldsNoRawControlCharacterOrInvalidUtf8) {
    const std::string files[] = {
        "[main]\nupdates_present=\"1\0 2\"\n\x1B[31m=\x7F\n[\x01]\n"s,
        "\0\0[main]\n[update_components]\nlines_count=1\nline_0=\xFF\x80\0x\n"s,
        "[main]\nlast_update_check=\x05\xC3\n# \x08\n",
        // Overlong forms: C0 and C1 lead no valid sequence, whatever follows them.
        "[main]\nupdates_present=\xC0\x80\xC1\xBF\n[update_components]\nlines_count=1\nline_0=\xC0\xAF\xC1\x81\n",
    };
    for (const std::string& file : files) {
        for (const std::uint32_t lang : {kEnglish, kRussian}) {
            const std::string report = explain_report(input_for(file, lang));
            EXPECT_EQ(first_invalid_utf8(report), std::string::npos) << report;
            for (const char c : report) {
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << static_cast<int>(byte) << "\nin:\n" << report;
            }
        }
    }
}

TEST(ExplainReport, NothingAskedAndRecentStartsOnlyTheGame) {
    const std::string report = explain_report(input_for("[main]\n" + kRecent));
    EXPECT_TRUE(has_line(report, kGame));
    EXPECT_FALSE(has_line(report, kSilent));
}

struct FileCase {
    const char* name;
    ConfigRead file;
    std::vector<std::string> expected_lines;
    std::uint32_t exit_code;
};

TEST(ExplainReport, TellsWhatBecameOfTheFile) {
    const FileCase cases[] = {
        {"missing", {ConfigRead::Status::missing, "", 0, ""},
         {"update_configuration.ini: not found, so every value takes its default.", kGame, kSilent}, 0},
        {"folder", {ConfigRead::Status::folder, "", 0, ""},
         {"update_configuration.ini: a folder, not a file, so every value takes its default.", kGame, kSilent}, 0},
        {"locked",
         {ConfigRead::Status::cannot_open, "", 32,
          "Unable to open file \"update_configuration.ini\": The process cannot access the file."},
         {"update_configuration.ini: cannot be opened. Windows error 32: The process cannot access the file.",
          "It shows the error \"Unable to open file \"update_configuration.ini\": The process cannot access the "
          "file.\" and starts nothing."},
         32},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExplainInput in = input_for("");
        in.file = c.file;
        const std::string report = explain_report(in);
        for (const std::string& expected : c.expected_lines)
            EXPECT_TRUE(has_line(report, expected)) << "missing line: " << expected << "\nin:\n" << report;
        EXPECT_EQ(explain_exit_code(c.file), c.exit_code);
    }
    ExplainInput locked = input_for("[main]\n");
    locked.file.status = ConfigRead::Status::cannot_open;
    EXPECT_FALSE(has_line(explain_report(locked), "[main]")) << "nothing is read from a file that cannot be opened";
}

TEST(ExplainReport, SpeaksRussianOnARussianSystem) {
    const std::string report = explain_report(
        input_for("[main]\nupdates_present=\"1 \"\nlast_update_check=14.12.2026 19:00:00\n", kRussian, kRuRu));
    const std::string expected[] = {
        "update_configuration.ini: UTF-8, размер в байтах: 66",
        "Региональные параметры",
        "Локаль: ru-RU",
        "Краткая дата: dd.MM.yyyy   Полное время: H:mm:ss",
        "не целое число: пробел после цифр; берётся значение по умолчанию 0",
        "дата и время 2026-12-14 19:00:00, распознано по разделителям локали (дата и время)",
        "Последняя проверка была 1 д 1 ч назад (90000 с).",
        "Больше 86400 с: нужна фоновая проверка.",
        "запускает bin\\xrEngine.exe с командной строкой \"xrEngine.exe -no_staging\"",
        "запускает CheckUpdates.exe с командной строкой \"CheckUpdates.exe silent\"",
    };
    for (const std::string& line : expected) EXPECT_TRUE(has_line(report, line)) << line << "\nin:\n" << report;
    // Russian with another sublanguage is English, as everywhere else.
    EXPECT_TRUE(has_line(explain_report(input_for("[main]\n", 0x0819)), "Regional settings"));
}

TEST(ExplainReport, SaysNothingWasStartedFirst) {
    const std::vector<std::string> lines = lines_of(explain_report(input_for("[main]\n")));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Nothing was started"), std::string::npos);
}

// A player's own short date with names: the report names that way, in both languages.
TEST(ExplainReport, TellsADateReadWithNames) {
    RegionalSettings s = kEnUs;
    s.short_date_pattern = "ddd dd-MMM-yy";
    s.names.abbreviated_days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    s.names.abbreviated_months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string file = "[main]\nlast_update_check=Tue 15-Dec-26 7:45:30 PM\n";
    EXPECT_TRUE(has_line(explain_report(input_for(file, kEnglish, s)),
                         "date-time 2026-12-15 19:45:30, matched by the short date and long time patterns, with the "
                         "day and month names (date and time)"));
    EXPECT_TRUE(has_line(explain_report(input_for(file, kRussian, s)),
                         "дата и время 2026-12-15 19:45:30, распознано по шаблонам краткой даты и полного времени, с "
                         "названиями дней и месяцев (дата и время)"));
}

// What Windows would think of the three programs, from the facts the OS reported.
TrustFacts trust_of(TrustFacts::SmartAppControl sac, std::uint32_t code, FileTrust::Kind launcher,
                    FileTrust::Kind game, FileTrust::Kind updater) {
    TrustFacts t;
    t.smart_app_control = sac;
    t.policy_code = code;
    const FileTrust::Kind kinds[] = {launcher, game, updater};
    const char* names[] = {"Zone Launcher.exe", "bin\\xrEngine.exe", "CheckUpdates.exe"};
    for (std::size_t i = 0; i < 3; ++i) {
        t.files[i].name = names[i];
        t.files[i].kind = kinds[i];
        if (kinds[i] == FileTrust::Kind::signed_file) t.files[i].signer = "Zone Mods";
    }
    return t;
}

TEST(ExplainReport, SaysWhatSmartAppControlWouldBlock) {
    using S = TrustFacts::SmartAppControl;
    using K = FileTrust::Kind;
    const std::string kBlocks = "Smart App Control blocks ";
    const std::string kOnceOn = "Smart App Control will block, once on, ";
    const std::string kUnless =
        " unless its cloud service knows the file or a CA of Microsoft's Trusted Root Program signed it";
    const std::string kGame = ": the game does not start (its DLLs count too).";
    const std::string kUpdater = ": then the update check in the background fails unseen.";
    struct Case {
        const char* name;
        TrustFacts facts;
        std::vector<std::string> lines;  // in this order, one after another
        std::vector<std::string> absent;
    };
    TrustFacts broken = trust_of(S::on, 1, K::signed_file, K::signed_file, K::missing);
    broken.files[1].code = 0x800B0109;
    broken.files[1].reason = "A certificate chain processed, but terminated in a root certificate which is not trusted.";
    TrustFacts unreadable = trust_of(S::unreadable, 5, K::not_signed, K::unreadable, K::missing);
    unreadable.files[1].code = 5;
    unreadable.files[1].reason = "Access is denied.";
    TrustFacts under_wine = trust_of(S::absent, 0, K::not_signed, K::not_signed, K::signed_file);
    under_wine.wine_version = "10.0";
    under_wine.files[2].signer.clear();
    const Case cases[] = {
        {"on: the unsigned game and updater, not the running launcher",
         trust_of(S::on, 1, K::not_signed, K::not_signed, K::not_signed),
         {"Signatures", "Smart App Control: on (VerifiedAndReputablePolicyState = 1)", "Zone Launcher.exe: not signed",
          "bin\\xrEngine.exe: not signed", "CheckUpdates.exe: not signed",
          kBlocks + "bin\\xrEngine.exe" + kUnless + kGame, kBlocks + "CheckUpdates.exe" + kUnless + kUpdater},
         {kBlocks + "Zone Launcher.exe" + kUnless + ": the launcher does not start."}},
        {"evaluation: the launcher too, and a signature that verifies is enough",
         trust_of(S::evaluation, 2, K::not_signed, K::signed_file, K::missing),
         {"Smart App Control: in evaluation: it blocks nothing yet (VerifiedAndReputablePolicyState = 2)",
          "Zone Launcher.exe: not signed",
          "bin\\xrEngine.exe: signed by \"Zone Mods\"; the signature verifies (checked offline)",
          "CheckUpdates.exe: no such file",
          kOnceOn + "Zone Launcher.exe" + kUnless + ": the launcher does not start."},
         {kOnceOn + "bin\\xrEngine.exe" + kUnless + kGame, kOnceOn + "CheckUpdates.exe" + kUnless + kUpdater}},
        {"off: nothing is blocked", trust_of(S::off, 0, K::not_signed, K::not_signed, K::not_signed),
         {"Smart App Control: off (VerifiedAndReputablePolicyState = 0)"},
         {kBlocks + "bin\\xrEngine.exe" + kUnless + kGame}},
        {"a value unknown", trust_of(S::other, 7, K::missing, K::missing, K::missing),
         {"Smart App Control: unknown (VerifiedAndReputablePolicyState = 7)"}, {}},
        {"a broken signature counts as none", broken,
         {"bin\\xrEngine.exe: signed by \"Zone Mods\", but the signature fails (0x800B0109): A certificate chain "
          "processed, but terminated in a root certificate which is not trusted.",
          "CheckUpdates.exe: no such file", kBlocks + "bin\\xrEngine.exe" + kUnless + kGame},
         {}},
        {"nothing readable", unreadable,
         {"Smart App Control: unknown (Windows error 5)", "Zone Launcher.exe: not signed",
          "bin\\xrEngine.exe: cannot be checked: Windows error 5: Access is denied."},
         {}},
        {"under Wine, and a signer without a name", under_wine,
         {"Smart App Control: not on this system",
          "Under Wine 10.0: nothing is blocked, and a signature is checked for the file being as signed, not for "
          "whether Windows trusts its signer.",
          "Zone Launcher.exe: not signed", "bin\\xrEngine.exe: not signed",
          "CheckUpdates.exe: signed; the signature verifies (checked offline)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExplainInput in = input_for("[main]\n");
        in.trust = c.facts;
        const std::string report = explain_report(in);
        EXPECT_TRUE(has_run_of_lines(report, c.lines)) << report;
        for (const std::string& line : c.absent) EXPECT_FALSE(has_line(report, line)) << line;
    }
    EXPECT_FALSE(has_line(explain_report(input_for("[main]\n")), "Signatures")) << "no facts, no section";
    ExplainInput russian = input_for("[main]\n", kRussian, kRuRu);
    russian.trust = trust_of(S::on, 1, K::not_signed, K::not_signed, K::signed_file);
    const std::string report = explain_report(russian);
    EXPECT_TRUE(has_run_of_lines(report, {"Подписи", "Smart App Control: включено (VerifiedAndReputablePolicyState = 1)",
                                          "Zone Launcher.exe: не подписан", "bin\\xrEngine.exe: не подписан",
                                          "CheckUpdates.exe: подписан \"Zone Mods\"; подпись верна (проверено без сети)",
                                          "Smart App Control блокирует bin\\xrEngine.exe, если файл не знает его "
                                          "облачная служба и не подписал центр из Trusted Root Program Microsoft: "
                                          "игра не запустится (DLL игры тоже)."}))
        << report;
}

}  // namespace
}  // namespace qs

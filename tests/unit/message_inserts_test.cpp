#include "text/message_inserts.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "text/dialog_text.h"

namespace qs {
namespace {

struct InsertCase {
    const char* name;
    const char* raw;
    const char* expected;  // with %1 = bin\xrEngine.exe and %2 = "second"
    bool has_inserts;
};

class Inserts : public ::testing::TestWithParam<InsertCase> {};

TEST_P(Inserts, FilledAsFormatMessageFillsThem) {
    const InsertCase& c = GetParam();
    const std::array<std::string_view, 1> one{"bin\\xrEngine.exe"};
    EXPECT_EQ(fill_message_inserts(c.raw, one), c.expected);
    EXPECT_EQ(message_has_inserts(c.raw), c.has_inserts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Inserts,
    ::testing::ValuesIn(std::vector<InsertCase>{
        {"windows_text", "%1 is not a valid Win32 application.", "bin\\xrEngine.exe is not a valid Win32 application.",
         true},
        {"wine_text", "Bad EXE format for %1.", "Bad EXE format for bin\\xrEngine.exe.", true},
        {"russian", "Ошибка в формате EXE для %1.", "Ошибка в формате EXE для bin\\xrEngine.exe.", true},
        {"other_numbered_inserts_get_nothing", "%2 and %3 after %1", " and  after bin\\xrEngine.exe", true},
        {"two_digit_insert", "a%12b", "ab", true},
        {"three_digits_are_an_insert_and_a_digit", "a%100b", "a0b", true},
        {"format_between_marks", "%1!s! failed", "bin\\xrEngine.exe failed", true},
        {"numeric_format", "code %2!lu!.", "code .", true},
        {"unclosed_format_stays", "%1!s failed", "bin\\xrEngine.exe!s failed", true},
        {"percent", "100%% done", "100% done", false},
        {"line_break", "one%ntwo", "one\ntwo", false},
        {"carriage_return_and_tab", "a%rb%tc", "a\rb\tc", false},
        {"end_of_text", "kept%0 dropped", "kept", false},
        {"escaped_marks", "%. %! %  x", ". !   x", false},
        {"printf_style_is_an_insert", "library %hs failed", "library hs failed", true},
        {"printf_width_is_an_insert", "at 0x%08lx", "at 0x", true},
        {"lone_percent_at_end", "50%", "50%", false},
        {"no_percent", "The system cannot find the file specified.", "The system cannot find the file specified.",
         false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WithoutCaptionLine, OnlyALeadingLineInBracesGoes) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"{Access Denied}\r\nA process has requested access to an object.", "A process has requested access to an object."},
        {"{Not Enough Quota}\nNot enough quota.", "Not enough quota."},
        {"{Отказано в доступе}\r\n\r\nПроцесс запросил доступ.", "Процесс запросил доступ."},
        {"{Caption only}", ""},
        {"{Caption only}\r\n", ""},
        // Braces elsewhere are the text's own.
        {"{Not a caption} but the text", "{Not a caption} but the text"},
        {"A text {with braces}\r\nand more", "A text {with braces}\r\nand more"},
        {" {Indented}\r\ntext", " {Indented}\r\ntext"},
        {"{}", "{}"},
        {"{", "{"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(without_caption_line(text), expected) << text;
}

TEST(VisibleNuls, EachNulBecomesTheSymbolForNul) {
    using namespace std::string_literals;
    EXPECT_EQ(with_visible_nuls("- Sou\0nds\n- Weapons"s), "- Sou\xE2\x90\x80nds\n- Weapons");
    EXPECT_EQ(with_visible_nuls("\0\0"s), "\xE2\x90\x80\xE2\x90\x80");
    EXPECT_EQ(with_visible_nuls("plain"), "plain");
}

TEST(ReplaceFirst, FillsTheFirstPlaceholderAndLeavesATextWithoutOneAsItIs) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"Could not start \"%s\".", "Could not start \"bin\\xrEngine.exe\"."},
        {"%s and %s", "bin\\xrEngine.exe and %s"},
        {"A translation that lost its placeholder.", "A translation that lost its placeholder."},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        replace_first(text, "%s", "bin\\xrEngine.exe");
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
}  // namespace qs

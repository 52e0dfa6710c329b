#include "text/dialog_text.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(DialogText, EveryLineBreakBecomesCrLf) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},  // LF then a lone CR: two breaks
        {"\n", "\r\n"},
        {"end\r", "end\r\n"},
        {"Ошибка\nдва", "Ошибка\r\nдва"},
    };
    for (const auto& c : cases) EXPECT_EQ(with_crlf(c.text), c.expected) << testing::PrintToString(c.text);
}

TEST(DialogText, UncaughtErrorGetsAFullStopOnlyWhenItHasNone) {
    const char* const kTail = "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
    const struct {
        const char* error;
        const char* sentence;
    } cases[] = {
        {"Unable to open file \"update_configuration.ini\"", "Unable to open file \"update_configuration.ini\"."},
        {"Access denied.", "Access denied."},
        {"", "."},
        {"v1.2 broke", "v1.2 broke."},
        {"dots...", "dots..."},
        {"ends with a blank. ", "ends with a blank. ."},
    };
    for (const auto& c : cases) EXPECT_EQ(uncaught_error_message(c.error), std::string(c.sentence) + kTail) << c.error;
}

}  // namespace
}  // namespace qs

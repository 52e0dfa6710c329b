// Windows' own texts, asked of the real FormatMessage: only the cross-built tests under
// Wine run these.
#ifdef _WIN32
#include "platform/win/text_win.h"

#include <gtest/gtest.h>

namespace qs::win {
namespace {

TEST(SystemMessage, InTheLanguageOfTheLauncherWithItsInsertFilled) {
    // Asked in the launcher's language, whatever the user's display language is.
    EXPECT_EQ(system_message(ERROR_BAD_EXE_FORMAT, 0x0419, "bin\\xrEngine.exe"),
              "Ошибка в формате EXE для bin\\xrEngine.exe.");
    const std::string english = system_message(ERROR_BAD_EXE_FORMAT, 0x0409, "bin\\xrEngine.exe");
    EXPECT_NE(english.find("bin\\xrEngine.exe"), std::string::npos) << english;
    EXPECT_EQ(english.find('%'), std::string::npos) << english;
    // Russian with another sublanguage is not the launcher's Russian.
    EXPECT_EQ(system_message(ERROR_BAD_EXE_FORMAT, 0x0819, "x"), system_message(ERROR_BAD_EXE_FORMAT, 0x0409, "x"));
    EXPECT_EQ(system_message(0x2AAAAAAA, 0x0409, "x"), "error 715827882");
}

TEST(SystemMessage, NulsNeverReachAWindow) {
    using namespace std::string_literals;
    EXPECT_EQ(widen("- Sou\0nds"s), L"- Sou\u2400nds");
}

}  // namespace
}  // namespace qs::win
#endif

#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

struct OptionCase {
    std::string command_line;
    CommandLineOption expected;
};

TEST(OptionOf, FindsTheFirstOptionAndIgnoresTheRest) {
    using O = CommandLineOption;
    const OptionCase cases[] = {
        {"quillstone_updater.exe", O::none},
        {"\"C:\\Games\\Quill stone\\quillstone_updater.exe\"", O::none},
        {"quillstone_updater.exe --explain", O::explain},
        {"quillstone_updater.exe /explain", O::explain},
        {"quillstone_updater.exe /EXPLAIN", O::explain},
        {"quillstone_updater.exe --Explain", O::explain},
        {"\"C:\\Games\\Quill stone\\quillstone_updater.exe\" --explain", O::explain},
        {"\"C:\\x\\--explain\\quillstone_updater.exe\"", O::none},  // part of the program's name
        {"C:\\x\\quillstone_updater.exe\t\"--explain\"", O::explain},
        {"quillstone_updater.exe -store-token=42 --explain", O::explain},
        {"quillstone_updater.exe \"-a b\" --explain", O::explain},  // a quoted argument before it
        {"quillstone_updater.exe --explain --help", O::explain},
        {"quillstone_updater.exe --help", O::help},
        {"quillstone_updater.exe /?", O::help},
        {"quillstone_updater.exe --version", O::version},
        {"quillstone_updater.exe --explained", O::none},
        {"quillstone_updater.exe -explain", O::none},
        {"quillstone_updater.exe explain", O::none},
        {"quillstone_updater.exe \"--explain now\"", O::none},
        {"quillstone_updater.exe    ", O::none},
        {"", O::none},
        {"\"unclosed --explain", O::none},
    };
    for (const OptionCase& c : cases) EXPECT_EQ(option_of(c.command_line), c.expected) << c.command_line;
}

TEST(OptionsHelp, ListsEveryOptionInBothLanguages) {
    for (const std::uint32_t lang : {0x0409u, 0x0419u}) {
        const std::string help = options_help(lang);
        for (const char* option : {"--explain", "/explain", "--help", "/?", "--version"})
            EXPECT_NE(help.find(option), std::string::npos) << option << " for " << lang;
    }
    EXPECT_NE(options_help(0x0419).find("обычный запуск"), std::string::npos);
    EXPECT_NE(options_help(0x0409).find("a normal start"), std::string::npos);
}

}  // namespace
}  // namespace qs

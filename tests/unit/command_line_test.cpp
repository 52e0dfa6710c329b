#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

// Where the launcher lies in the rows that start it by its full path.
const std::string kOwnPath = "C:\\Games\\Quill stone\\quillstone_updater.exe";

struct OptionCase {
    std::string command_line;
    CommandLineOption expected;
    std::string own_path = {};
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
        // A backslash before a quote escapes it only when it stands right before it: the count
        // starts again after any other character. An odd count escapes the closing quote, so
        // what follows stays inside the quotes, as the C runtime reads it.
        {"q.exe -ltx \"C:\\games\\\" --explain", O::none},
        {"q.exe -ltx \"C:\\games\\\\\" --explain", O::explain},
        {"q.exe -ltx \"C:\\games\" --explain", O::explain},
        // Inside quotes, "" is a quote of the text that ends the quoted part.
        {"q.exe a\"b\"\" --explain", O::explain},
        {"q.exe \"a \"\" b\" --explain", O::none},  // the second quote of "b" opens a part that never closes
        // Outside quotes, "" opens a quoted part and closes it: nothing of the text.
        {"q.exe \"\"--explain", O::explain},
        // The launcher reads its options as msvcrt.dll and CommandLineToArgvW do, not as the
        // Universal CRT: here "" ends the quoted part, so --explain is inside the next one and
        // goes to the game (the UCRT would take it as an option) ...
        {"quillstone_updater.exe -ltx \"user \"\"2\"\".ltx\" --explain", O::none},
        // ... and what follows the program's closing quote at once is an argument (the UCRT
        // would see none).
        {"\"C:\\Games\\quillstone_updater.exe\"--explain", O::explain},
        // Started by an unquoted path with blanks in it, as Windows passes the creator's line on.
        {"C:\\Games\\Quill stone\\quillstone_updater.exe --explain", O::explain, kOwnPath},
        {"C:\\Games\\Quill --explain\\quillstone_updater.exe", O::none, "C:\\Games\\Quill --explain\\quillstone_updater.exe"},
    };
    for (const OptionCase& c : cases)
        EXPECT_EQ(option_of(c.command_line, c.own_path), c.expected) << c.command_line;
}

struct ArgumentsCase {
    std::string command_line;
    std::string expected;  // what follows "xrEngine.exe -no_staging "
    std::string own_path = {};
};

TEST(GameArguments, KeepsEverythingButTheLaunchersOptionsAsWritten) {
    const ArgumentsCase cases[] = {
        {"quillstone_updater.exe", ""},
        {"quillstone_updater.exe  \t ", ""},
        {"", ""},
        {"quillstone_updater.exe -nointro -ltx \"user 2.ltx\"", "-nointro -ltx \"user 2.ltx\""},
        // The program's name, quoted with blanks in it, or followed at once by an argument.
        {"\"C:\\Games\\Quill stone\\quillstone_updater.exe\" -nointro", "-nointro"},
        {"\"C:\\Games\\quillstone_updater.exe\"-nointro", "-nointro"},
        {"\"C:\\x -nointro\\quillstone_updater.exe\"", ""},
        {"C:\\Games\\quillstone_updater.exe\t-nointro", "-nointro"},
        // Blanks between arguments, quotes and backslashes stay as they were written.
        {"q.exe   -a   \"b  c\"\t-d ", "-a   \"b  c\"\t-d"},
        {"q.exe -path C:\\dir\\ -x", "-path C:\\dir\\ -x"},
        {"q.exe -ltx \"a \\\" --explain\"", "-ltx \"a \\\" --explain\""},  // an escaped quote encloses nothing
        {"q.exe -ltx \"\" -x", "-ltx \"\" -x"},  // an empty argument is an argument
        {"q.exe \"unclosed quote", "\"unclosed quote"},
        {"q.exe -ltx \"C:\\games\\\" --explain", "-ltx \"C:\\games\\\" --explain"},
        {"q.exe -ltx \"C:\\games\" --explain", "-ltx \"C:\\games\""},
        {"q.exe -имя \"Мой профиль\"", "-имя \"Мой профиль\""},
        // The launcher's options are its own wherever they stand, in any letter case.
        {"q.exe --explain -nointro -ltx \"user 2.ltx\"", "-nointro -ltx \"user 2.ltx\""},
        {"q.exe -nointro --EXPLAIN -ltx x", "-nointro -ltx x"},
        {"q.exe -nointro \"/explain\"", "-nointro"},
        {"q.exe /? --version --help", ""},
        {"q.exe \"--explain now\" -explain --explained", "\"--explain now\" -explain --explained"},
        // Inside quotes, "" is a quote of the text that ends the quoted part: what follows
        // the blank is an argument of its own.
        {"q.exe a\"b\"\" --explain", "a\"b\"\""},
        {"q.exe -ltx \"a \"\" b\" --explain", "-ltx \"a \"\" b\" --explain"},
        {"q.exe -ltx \"\"\" --explain -x", "-ltx \"\"\" -x"},
        // Windows passes the creator's command line unchanged: started by an unquoted path
        // with blanks in it, the launcher finds that path first. A copy of its own path,
        // in any letter case and with or without ".exe", is its name; anything else ends
        // at the first blank.
        {"C:\\Games\\Quill stone\\quillstone_updater.exe -nointro", "-nointro", kOwnPath},
        {"c:\\games\\QUILL STONE\\Quillstone_Updater.EXE\t-nointro", "-nointro", kOwnPath},
        {"C:\\Games\\Quill stone\\quillstone_updater -nointro", "-nointro", kOwnPath},
        {"C:\\Games\\Quill stone\\quillstone_updater.exe", "", kOwnPath},
        {"\"C:\\Games\\Quill stone\\quillstone_updater.exe\" -nointro", "-nointro", kOwnPath},
        {"quillstone_updater.exe -nointro", "-nointro", kOwnPath},
        {"C:\\Games\\Quill stone\\quillstone_updater.exe.bak -nointro", "stone\\quillstone_updater.exe.bak -nointro",
         kOwnPath},
        {"C:\\Games\\Quill stone\\quillstone_updater.exe -nointro", "stone\\quillstone_updater.exe -nointro"},
        // Text that is not valid UTF-16 reaches the game as it came: a lone surrogate, WTF-8 here.
        {"q.exe -ltx file\xED\xA0\x80.ltx", "-ltx file\xED\xA0\x80.ltx"},
    };
    for (const ArgumentsCase& c : cases)
        EXPECT_EQ(game_arguments(c.command_line, c.own_path), c.expected) << c.command_line;
}

TEST(OptionsHelp, ListsEveryOptionInBothLanguagesUnderTheProductName) {
    for (const std::uint32_t lang : {0x0409u, 0x0419u}) {
        const std::string help = options_help(lang, "Zone Launcher");
        EXPECT_EQ(help.rfind("Zone Launcher\n\n", 0), 0u) << help;
        for (const char* option : {"--explain", "/explain", "--help", "/?", "--version", "-no_staging"})
            EXPECT_NE(help.find(option), std::string::npos) << option << " for " << lang;
    }
    EXPECT_NE(options_help(0x0419, "Z").find("обычный запуск"), std::string::npos);
    EXPECT_NE(options_help(0x0409, "Z").find("a normal start"), std::string::npos);
}

TEST(OptionsHelp, NamesTheLauncherByItsOwnFileName) {
    struct Case {
        const char* own_path;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Games\\Zone\\Zone Launcher.exe", "Zone Launcher.exe"},
        {"\\\\?\\C:\\Games\\zone_start.EXE", "zone_start.EXE"},
        {"Z:/games/zone/launcher.exe", "launcher.exe"},
        {"quillstone_updater.exe", "quillstone_updater.exe"},
        {"", "quillstone_updater.exe"},  // Windows gave no path
        {"C:\\Games\\zone@home.exe", "zone@home.exe"},  // an @ of the name is no placeholder
    };
    for (const Case& c : cases) {
        for (const std::uint32_t lang : {0x0409u, 0x0419u}) {
            const std::string help = options_help(lang, "Zone Launcher", c.own_path);
            EXPECT_NE(help.find(std::string("\n") + c.name + " ["), std::string::npos) << c.own_path << "\n" << help;
            EXPECT_NE(help.find(std::string("(") + c.name + " -nointro"), std::string::npos) << c.own_path;
            if (std::string(c.name) != "quillstone_updater.exe")
                EXPECT_EQ(help.find("quillstone_updater"), std::string::npos) << c.own_path;
        }
    }
}

}  // namespace
}  // namespace qs

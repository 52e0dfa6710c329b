#include "launcher/command_line.h"

#include <array>

#include "dialogue/message_catalog.h"
#include "text/ascii_text.h"

namespace qs {
namespace {


// Length of an unquoted copy of the executable's own path at the start of the line, with
// or without ".exe" as Windows lets the creator leave it out, when an argument or nothing
// follows; 0 when the line does not start so.
std::size_t own_path_length(std::string_view command_line, std::string_view own_path) {
    constexpr std::string_view exe = ".exe";
    std::string_view stem = own_path;
    if (prefix_ignoring_ascii_case(stem.substr(stem.size() < exe.size() ? 0 : stem.size() - exe.size()), exe) != 0)
        stem.remove_suffix(exe.size());
    std::size_t end = prefix_ignoring_ascii_case(command_line, stem);
    if (end == 0) return 0;
    end += prefix_ignoring_ascii_case(command_line.substr(end), exe);
    return end == command_line.size() || is_argument_blank(command_line[end]) ? end : 0;
}

// Skips the program's name: up to the closing quote when it starts with one, else the
// executable's own path when the line starts with it, else up to the first blank. Windows
// does not read backslashes or quotes inside the name itself.
std::string_view arguments_of(std::string_view command_line, std::string_view own_path) {
    std::size_t end = 0;
    if (!command_line.empty() && command_line.front() == '"') {
        end = command_line.find('"', 1);
        end = end == std::string_view::npos ? command_line.size() : end + 1;
    } else if ((end = own_path_length(command_line, own_path)) == 0) {
        while (end < command_line.size() && !is_argument_blank(command_line[end])) ++end;
    }
    return command_line.substr(end);
}

// The next argument as the C runtime splits it, quotes that enclose parts of it removed:
// a quote after an odd number of backslashes is a quote of the text and encloses nothing,
// and inside quotes "" is one quote of the text that also ends the quoted part. Only where
// an argument ends matters here, so the backslashes themselves stay.
std::string next_argument(std::string_view& rest) {
    while (!rest.empty() && is_argument_blank(rest.front())) rest.remove_prefix(1);
    std::string argument;
    bool quoted = false;
    std::size_t backslashes = 0;
    while (!rest.empty() && (quoted || !is_argument_blank(rest.front()))) {
        const char c = rest.front();
        if (c == '"' && backslashes % 2 == 0) {
            if (quoted && rest.size() > 1 && rest[1] == '"') {
                argument += '"';
                rest.remove_prefix(1);
            }
            quoted = !quoted;
        } else {
            argument += c;
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
        rest.remove_prefix(1);
    }
    return argument;
}

struct OptionName {
    std::string_view name;
    CommandLineOption option;
};

constexpr std::array<OptionName, 5> kOptions{{
    {"--explain", CommandLineOption::explain},
    {"/explain", CommandLineOption::explain},
    {"--help", CommandLineOption::help},
    {"/?", CommandLineOption::help},
    {"--version", CommandLineOption::version},
}};

CommandLineOption option_named(std::string_view argument) {
    for (const OptionName& o : kOptions)
        if (argument.size() == o.name.size() && prefix_ignoring_ascii_case(argument, o.name) != 0) return o.option;
    return CommandLineOption::none;
}

}  // namespace

CommandLineOption option_of(std::string_view command_line, std::string_view own_path) {
    std::string_view rest = arguments_of(command_line, own_path);
    for (;;) {
        while (!rest.empty() && is_argument_blank(rest.front())) rest.remove_prefix(1);
        if (rest.empty()) return CommandLineOption::none;
        const CommandLineOption option = option_named(next_argument(rest));
        if (option != CommandLineOption::none) return option;
    }
}

std::string game_arguments(std::string_view command_line, std::string_view own_path) {
    std::string_view rest = arguments_of(command_line, own_path);
    std::string kept;
    for (;;) {
        // Each argument that is kept comes with the blanks before it, as they were written;
        // blanks after the last one carry no argument.
        const std::string_view before = rest;
        while (!rest.empty() && is_argument_blank(rest.front())) rest.remove_prefix(1);
        if (rest.empty()) break;
        const std::string argument = next_argument(rest);
        if (option_named(argument) == CommandLineOption::none)
            kept.append(before.substr(0, before.size() - rest.size()));
    }
    const std::size_t first = kept.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : kept.substr(first);
}

std::string options_help(std::uint32_t lang_id, std::string_view product_name, std::string_view own_path) {
    std::string text(select_by_language(
        "@ [параметр] [аргументы для игры]\n"
        "\n"
        "  без параметров        обычный запуск: прочитать update_configuration.ini, спросить, если нужно,\n"
        "                        и запустить игру и/или программу обновления\n"
        "  --explain, /explain   рассказать, что прочитал бы и что сделал бы обычный запуск и почему;\n"
        "                        ничего не запускать и ничего не менять\n"
        "  --help, /?            этот список\n"
        "  --version             версия из сведений о версии файла\n"
        "\n"
        "Прочие аргументы получает игра: они добавляются к её командной строке после -no_staging\n"
        "точно так, как написаны, в кавычках или без (@ -nointro запускает\n"
        "\"xrEngine.exe -no_staging -nointro\"). Программа обновления их не получает. Параметр из списка\n"
        "выше относится к лаунчеру, где бы он ни стоял; --explain показывает командную строку игры\n"
        "с остальными аргументами.\n"
        "Вывод идёт в стандартный вывод (консоль, файл или канал), а если его нет, показывается в окне.\n",
        "@ [option] [arguments for the game]\n"
        "\n"
        "  no option             a normal start: read update_configuration.ini, ask where needed,\n"
        "                        and start the game and/or the updater\n"
        "  --explain, /explain   tell what a normal start would read and do, and why;\n"
        "                        start nothing and change nothing\n"
        "  --help, /?            this list\n"
        "  --version             the version from the executable's version record\n"
        "\n"
        "Any other argument goes to the game: it is appended to the game's command line after\n"
        "-no_staging exactly as written, quotes included (@ -nointro starts\n"
        "\"xrEngine.exe -no_staging -nointro\"). The updater gets none of them. An option listed above\n"
        "belongs to the launcher wherever it stands; --explain shows the game's command line with\n"
        "the other arguments.\n"
        "The text goes to the standard output (a console, a file or a pipe); without one, it shows in a window.\n",
        lang_id));
    // A team or a player may have renamed the file: the help names the one they start.
    std::string_view name = own_path.substr(own_path.find_last_of("\\/") + 1);  // npos + 1 == 0
    if (name.empty()) name = "quillstone_updater.exe";
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + name.size()))
        text.replace(at, 1, name);
    return std::string(product_name) + "\n\n" + text;
}

}  // namespace qs

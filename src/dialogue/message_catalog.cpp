#include "dialogue/message_catalog.h"

#include <array>

namespace qs {
namespace {

struct CatalogRow {
    Message message;
    std::string_view key;
    std::string_view english;
    std::string_view russian;
};

// Looked up in this order; the first exact match wins.
constexpr std::array<CatalogRow, static_cast<std::size_t>(Message::count)> kCatalog{{
    {Message::err_inconsistent, "err_inconsistent",
     "Mod files in inconsistent state, update is required. Do you want to update now?",
     "Файлы мода рассогласованы, запуск невозможен без обновления. Желаете запустить обновление сейчас?"},
    {Message::info_updatefound, "info_updatefound", "New update found. Do you want to update the mod now?",
     "Доступно обновление. Желаете обновить мод сейчас?"},
    {Message::err_caption, "err_caption", "Error!", "Ошибка!"},
    {Message::info_caption, "info_caption", "Information", "Информация"},
    {Message::btn_yes_caption, "btn_yes_caption", "Yes", "Да"},
    {Message::btn_no_caption, "btn_no_caption", "No", "Нет"},
    {Message::btn_info_caption, "btn_info_caption", "Info", "Подробнее..."},
    {Message::btn_less_info_caption, "btn_less_info_caption", "Hide details", "Скрыть детали"},
    {Message::btn_info_changelog, "btn_info_changelog", "Change log", "История версий"},
    {Message::components_to_update, "components_to_update", "An update is available for the following components:",
     "Доступно обновление для следующих компонентов:"},
    {Message::err_start_failed, "err_start_failed", "Could not start \"%s\".", "Не удалось запустить «%s»."},
    {Message::err_start_folder_hint, "err_start_folder_hint",
     "Start the launcher in the game's root folder, the one that holds CheckUpdates.exe and the bin folder. "
     "For a shortcut, that is its \"Start in\" folder.",
     "Запускайте лаунчер из корневой папки игры, в которой лежат CheckUpdates.exe и папка bin. "
     "Для ярлыка это папка в поле «Рабочая папка»."},
    // What blocked a start, and what the player can do; Windows' own text follows.
    {Message::err_start_blocked_integrity, "err_start_blocked_integrity",
     "Windows blocked it: Smart App Control, or an App Control policy, runs only files that it trusts, and this one "
     "is not signed by a publisher that it knows. Windows Security's \"Protection history\" names what was "
     "blocked. Ask the mod's team for signed files. Turning Smart App Control off is your own choice.",
     "Windows заблокировала запуск: интеллектуальное управление приложениями (Smart App Control) или политика "
     "App Control запускают только файлы, которым доверяют, а этот файл не подписан известным им издателем. "
     "Что заблокировано, показывает «Журнал защиты» в приложении «Безопасность Windows». Попросите у команды "
     "мода подписанные файлы. Отключать интеллектуальное управление приложениями или нет, решаете вы сами."},
    {Message::err_start_blocked_virus, "err_start_blocked_virus",
     "Windows' antivirus blocked it: it took the file for a threat. Windows Security's \"Protection history\" "
     "names the detection. If you trust the mod, ask its team for a signed file and report the detection as a "
     "mistake; allowing the file there is your own choice.",
     "Антивирус Windows заблокировал запуск: он принял файл за угрозу. Что обнаружено, показывает «Журнал "
     "защиты» в приложении «Безопасность Windows». Если вы доверяете моду, попросите у его команды подписанный "
     "файл и сообщите об ошибочном срабатывании; разрешать файл там или нет, решаете вы сами."},
    {Message::err_start_blocked_virus_deleted, "err_start_blocked_virus_deleted",
     "Windows' antivirus removed the file as a threat. Windows Security's \"Protection history\" names the "
     "detection and can restore the file. If you trust the mod, ask its team for a signed file and report the "
     "detection as a mistake; restoring the file is your own choice.",
     "Антивирус Windows удалил файл как угрозу. «Журнал защиты» в приложении «Безопасность Windows» "
     "показывает, что обнаружено, и может восстановить файл. Если вы доверяете моду, попросите у его команды "
     "подписанный файл и сообщите об ошибочном срабатывании; восстанавливать файл или нет, решаете вы сами."},
    {Message::err_start_blocked_policy, "err_start_blocked_policy",
     "A policy of this computer (AppLocker or a software restriction policy, set by its administrator) blocks "
     "it. Ask whoever manages this computer to allow it, or ask the mod's team for signed files.",
     "Политика этого компьютера (AppLocker или политика ограниченного использования программ, заданная "
     "администратором) запрещает запуск. Попросите того, кто управляет компьютером, разрешить его, или "
     "попросите у команды мода подписанные файлы."},
    {Message::err_game_died_blocked, "err_game_died_blocked",
     "Windows blocked a file that the game loads (a DLL): Smart App Control, or an App Control policy, runs only "
     "files that it trusts, and that file is not signed by a publisher that it knows. Windows Security's "
     "\"Protection history\" names the file. Ask the mod's team for signed files. Turning Smart App Control off "
     "is your own choice.",
     "Windows заблокировала файл, который загружает игра (библиотеку DLL): интеллектуальное управление "
     "приложениями (Smart App Control) или политика App Control запускают только файлы, которым доверяют, а этот "
     "файл не подписан известным им издателем. Какой файл заблокирован, показывает «Журнал защиты» в приложении "
     "«Безопасность Windows». Попросите у команды мода подписанные файлы. Отключать интеллектуальное управление "
     "приложениями или нет, решаете вы сами."},
    {Message::err_game_died, "err_game_died", "The game (%s) ended right after it started, with the code %x.",
     "Игра (%s) завершилась сразу после запуска с кодом %x."},
    {Message::err_game_died_dll, "err_game_died_dll",
     "A DLL that the game needs, or a function in one, is missing. Install the runtimes that the mod's "
     "instructions name (for example Visual C++ and DirectX), then start the game again.",
     "Не найдена нужная игре библиотека DLL или функция в ней. Установите среды выполнения, которые названы "
     "в инструкции к моду (например, Visual C++ и DirectX), и запустите игру снова."},
    {Message::err_game_died_bitness, "err_game_died_bitness",
     "32-bit and 64-bit files are mixed up in the game's folders. Reinstall or repair the mod.",
     "В папках игры перемешаны 32- и 64-битные файлы. Переустановите или восстановите мод."},
    {Message::err_game_died_cpu, "err_game_died_cpu",
     "The processor lacks an instruction that the game needs. This build of the game cannot run on this "
     "computer: ask the mod's authors for a build for older processors.",
     "Процессор не поддерживает команду, нужную игре. Эта сборка игры не может работать на этом компьютере: "
     "спросите у авторов мода сборку для старых процессоров."},
    {Message::err_game_died_crash, "err_game_died_crash",
     "The game crashed. Check the mod's files: reinstall or repair the mod, and remove add-ons installed "
     "over it.",
     "Игра аварийно завершилась. Проверьте файлы мода: переустановите или восстановите мод и удалите "
     "дополнения, установленные поверх него."},
    {Message::err_game_died_fault, "err_game_died_fault",
     "The game stopped itself after a fault. Reinstall or repair the mod; if that does not help, tell the "
     "mod's authors this code.",
     "Игра остановила себя после сбоя. Переустановите или восстановите мод; если это не поможет, сообщите "
     "этот код авторам мода."},
}};

// Each row at its message's place, so that a look-up by the name is an index.
constexpr bool rows_in_message_order() {
    for (std::size_t i = 0; i < kCatalog.size(); ++i)
        if (static_cast<std::size_t>(kCatalog[i].message) != i || kCatalog[i].english.empty() || kCatalog[i].russian.empty())
            return false;
    return true;
}
static_assert(rows_in_message_order());

// What is read at run time: the keys and texts, each NUL-terminated, in one block, with
// 16-bit offsets to each row's three. The table of string views above is only the source
// of it: 6 bytes a row instead of 48 and six relocations, in an executable with a size budget.
constexpr std::size_t kBlockSize = [] {
    std::size_t n = 0;
    for (const CatalogRow& row : kCatalog) n += row.key.size() + row.english.size() + row.russian.size() + 3;
    return n;
}();
static_assert(kBlockSize <= 65536, "offsets are 16-bit");

struct CatalogBlock {
    std::array<char, kBlockSize> text{};
    std::array<std::array<std::uint16_t, 3>, kCatalog.size()> at{};  // key, English, Russian
};
constexpr CatalogBlock kBlock = [] {
    CatalogBlock b;
    std::size_t n = 0;
    for (std::size_t i = 0; i < kCatalog.size(); ++i) {
        const std::string_view parts[] = {kCatalog[i].key, kCatalog[i].english, kCatalog[i].russian};
        for (std::size_t k = 0; k < 3; ++k) {
            b.at[i][k] = static_cast<std::uint16_t>(n);
            for (const char c : parts[k]) b.text[n++] = c;
            b.text[n++] = '\0';
        }
    }
    return b;
}();

}  // namespace

std::string_view select_by_language(std::string_view russian, std::string_view english,
                                    std::uint32_t lang_id) {
    return speaks_russian(lang_id) ? russian : english;
}

std::string localized_text(std::string_view key, std::uint32_t lang_id) {
    for (const auto& row : kBlock.at) {
        if (std::string_view(kBlock.text.data() + row[0]) == key)
            return std::string(kBlock.text.data() + row[speaks_russian(lang_id) ? 2 : 1]);
    }
    return std::string(key);
}

std::string localized_text(Message message, std::uint32_t lang_id) {
    return kBlock.text.data() + kBlock.at[static_cast<std::size_t>(message)][speaks_russian(lang_id) ? 2 : 1];
}

std::string_view message_key(Message message) { return kBlock.text.data() + kBlock.at[static_cast<std::size_t>(message)][0]; }

}  // namespace qs

#include "dialogue/message_catalog.h"

#include <array>

namespace qs {
namespace {

struct CatalogRow {
    std::string_view key;
    std::string_view english;
    std::string_view russian;
};

// Looked up in this order; the first exact match wins.
constexpr std::array<CatalogRow, 12> kCatalog{{
    {"err_inconsistent",
     "Mod files in inconsistent state, update is required. Do you want to update now?",
     "Файлы мода рассогласованы, запуск невозможен без обновления. Желаете запустить обновление сейчас?"},
    {"info_updatefound", "New update found. Do you want to update the mod now?",
     "Доступно обновление. Желаете обновить мод сейчас?"},
    {"err_caption", "Error!", "Ошибка!"},
    {"info_caption", "Information", "Информация"},
    {"btn_yes_caption", "Yes", "Да"},
    {"btn_no_caption", "No", "Нет"},
    {"btn_info_caption", "Info", "Подробнее..."},
    {"btn_less_info_caption", "Hide details", "Скрыть детали"},
    {"btn_info_changelog", "Change log", "История версий"},
    {"components_to_update", "An update is available for the following components:",
     "Доступно обновление для следующих компонентов:"},
    {"err_start_failed", "Could not start \"%s\".", "Не удалось запустить «%s»."},
    {"err_start_folder_hint",
     "Start the launcher in the game's root folder, the one that holds CheckUpdates.exe and the bin folder. "
     "For a shortcut, that is its \"Start in\" folder.",
     "Запускайте лаунчер из корневой папки игры, в которой лежат CheckUpdates.exe и папка bin. "
     "Для ярлыка это папка в поле «Рабочая папка»."},
}};

}  // namespace

std::string_view select_by_language(std::string_view russian, std::string_view english,
                                    std::uint32_t lang_id) {
    return (lang_id & 0xFFFFu) == RUSSIAN_LANGID ? russian : english;
}

std::string localized_text(std::string_view key, std::uint32_t lang_id) {
    for (const CatalogRow& row : kCatalog) {
        if (row.key == key) return std::string(select_by_language(row.russian, row.english, lang_id));
    }
    return std::string(key);
}

}  // namespace qs

#include "dialogue/message_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qs {
namespace {

struct CatalogCase {
    const char* key;
    const char* english;
    const char* russian;
};

constexpr CatalogCase kWholeCatalog[] = {
    {"err_inconsistent", "Mod files in inconsistent state, update is required. Do you want to update now?",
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
};

TEST(MessageCatalog, EveryKeyInBothLanguages) {
    for (const CatalogCase& c : kWholeCatalog) {
        EXPECT_EQ(localized_text(c.key, 0x0419), c.russian) << c.key;
        EXPECT_EQ(localized_text(c.key, 0x0409), c.english) << c.key;
    }
}

TEST(MessageCatalog, OnlyRussianRussiaSelectsRussian) {
    const struct {
        std::uint32_t lang_id;
        const char* expected;
    } cases[] = {
        {0x0419, "Да"}, {0x0409, "Yes"}, {0x0819, "Yes"}, {0x0407, "Yes"}, {0x0000, "Yes"}, {0x10419, "Да"},
    };
    for (const auto& c : cases) EXPECT_EQ(localized_text("btn_yes_caption", c.lang_id), c.expected) << c.lang_id;
}

TEST(MessageCatalog, UnknownKeysComeBackUnchanged) {
    for (const char* key : {"BTN_YES_CAPTION", "btn_yes_caption ", "", "nope"}) {
        EXPECT_EQ(localized_text(key, 0x0419), key);
    }
}

// Every message has a text in both languages with the same placeholders, and its key finds
// the same text: a translation that dropped "%s" would show the player no program's name.
TEST(MessageCatalog, EveryMessageHasBothTextsWithTheSamePlaceholdersAndItsKeyFindsThem) {
    const auto count = [](const std::string& text, std::string_view placeholder) {
        std::size_t n = 0;
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + 1)) ++n;
        return n;
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(Message::count); ++i) {
        const auto message = static_cast<Message>(i);
        const std::string english = localized_text(message, 0x0409);
        const std::string russian = localized_text(message, 0x0419);
        SCOPED_TRACE(std::string(message_key(message)));
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(russian.empty());
        EXPECT_NE(english, russian);
        for (const std::string_view placeholder : {"%s", "%x"})
            EXPECT_EQ(count(english, placeholder), count(russian, placeholder)) << placeholder;
        EXPECT_EQ(localized_text(message_key(message), 0x0409), english);
        EXPECT_EQ(localized_text(message_key(message), 0x0419), russian);
    }
}

}  // namespace
}  // namespace qs

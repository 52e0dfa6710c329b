#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

inline constexpr std::uint16_t RUSSIAN_LANGID = 0x0419;

// The catalog's texts, named as its keys are; the code asks for them by these names, which
// the compiler checks, and the table in message_catalog.cpp stands in this order.
enum class Message : std::uint8_t {
    err_inconsistent, info_updatefound, err_caption, info_caption, btn_yes_caption, btn_no_caption,
    btn_info_caption, btn_less_info_caption, btn_info_changelog, components_to_update, err_start_failed,
    err_start_folder_hint, err_start_blocked_integrity, err_start_blocked_virus,
    err_start_blocked_virus_deleted, err_start_blocked_policy, err_game_died_blocked, err_game_died,
    err_game_died_dll, err_game_died_bitness, err_game_died_cpu, err_game_died_crash, err_game_died_fault, count
};

// Whether the texts are Russian: the low 16 bits of `lang_id` are exactly Russian (Russia).
inline bool speaks_russian(std::uint32_t lang_id) { return (lang_id & 0xFFFFu) == RUSSIAN_LANGID; }

// `russian` when speaks_russian(lang_id), else `english`.
std::string_view select_by_language(std::string_view russian, std::string_view english,
                                    std::uint32_t lang_id);

// The catalog text (UTF-8) for `key` in the language of `lang_id`; an unknown key comes
// back as itself. Keys match exactly, case included.
std::string localized_text(std::string_view key, std::uint32_t lang_id);

// The text of `message` in the language of `lang_id`.
std::string localized_text(Message message, std::uint32_t lang_id);

// The key that names `message` in the catalog ("err_caption").
std::string_view message_key(Message message);

}  // namespace qs

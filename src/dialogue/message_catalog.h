#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

inline constexpr std::uint16_t RUSSIAN_LANGID = 0x0419;

// Whether the texts are Russian: the low 16 bits of `lang_id` are exactly Russian (Russia).
inline bool speaks_russian(std::uint32_t lang_id) { return (lang_id & 0xFFFFu) == RUSSIAN_LANGID; }

// `russian` when speaks_russian(lang_id), else `english`.
std::string_view select_by_language(std::string_view russian, std::string_view english,
                                    std::uint32_t lang_id);

// The catalog text (UTF-8) for `key` in the language of `lang_id`; an unknown key comes
// back as itself. Keys match exactly, case included.
std::string localized_text(std::string_view key, std::uint32_t lang_id);

}  // namespace qs

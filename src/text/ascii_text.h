#pragma once
// The small ASCII rules that several readers share, each named for what it is. Letter case
// is ASCII's alone: Windows compares INI names and the launcher's options so, whatever the
// user's language.
#include <cstddef>
#include <string_view>

namespace qs {

// A to Z as a to z; every other byte as it is.
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// Length of the prefix of `text` that is `word` ignoring ASCII case; 0 for none or an empty word.
inline std::size_t prefix_ignoring_ascii_case(std::string_view text, std::string_view word) {
    return !word.empty() && equal_ignoring_ascii_case(text.substr(0, word.size()), word) ? word.size() : 0;
}

// What the INI reader trims around names and values: every byte up to and including the
// space, control characters too, as Windows' own INI functions trim.
constexpr bool is_ini_blank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// What separates arguments on a command line: a space or a tab, as msvcrt.dll and
// CommandLineToArgvW read one.
constexpr bool is_argument_blank(char c) { return c == ' ' || c == '\t'; }

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A blank inside a date or a time: a space, a tab or a line break.
constexpr bool is_date_time_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace qs

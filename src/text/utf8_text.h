#pragma once
// UTF-8 and UTF-16 as the readers need them: code points, case folding for the alphabets
// that designators and day and month names are written in, validity, and text made visible.
#include <cstddef>
#include <string>
#include <string_view>

#include "text/ascii_text.h"

namespace qs {

// One code point from UTF-8, advancing `i`. A byte that starts no valid sequence comes back
// above U+10FFFF, so it only ever equals the same byte.
char32_t next_code_point(std::string_view s, std::size_t& i);

// Appends code point `c` (at most U+10FFFF; a surrogate gets its own three bytes) as UTF-8.
void append_utf8(std::string& out, char32_t c);

// UTF-16 given as bytes, little-endian unless `big_endian`, as UTF-8. A lone surrogate or
// an odd last byte becomes U+FFFD, as Windows shows it.
std::string utf8_of_utf16_bytes(std::string_view bytes, bool big_endian = false);

// Lower case for Latin (Vietnamese and the letters of Europe's languages included), Greek
// with its accents, Cyrillic, Armenian and Georgian; other code points as they are. One
// code point to one: no ß to ss, and İ stays apart from i.
char32_t fold_case(char32_t c);

// Length in bytes of the prefix of `text` that equals `word` ignoring case, or 0.
std::size_t match_ignoring_case(std::string_view text, std::string_view word);

// Offset of the first byte that is not part of valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or npos when all of `text` is.
std::size_t first_invalid_utf8(std::string_view text);

// Appends `text` so that every character shows: a control character U+0000..U+001F as its
// picture U+2400..U+241F ("\0" as "␀"), DEL as U+2421, and each byte of invalid UTF-8 as
// U+FFFD, which is what Windows' conversion would show for it. A window and a file then
// say the same, and no NUL ends a window's text early.
void append_visible(std::string& out, std::string_view text);

}  // namespace qs

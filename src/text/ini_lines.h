#pragma once
// The INI file's lines, one at a time, and what each is: the rules every reader of the file
// shares, with no index and no state.
#include <optional>
#include <string_view>

namespace qs {

// `s` without the blanks (every byte up to 0x20) at either end.
std::string_view trim_ini_blanks(std::string_view s);

// The next line of `rest`, trimmed, and `rest` moved past it and its end: CR LF, LF or a
// lone CR. Call only while `rest` is not empty.
std::string_view take_ini_line(std::string_view& rest);

// What a trimmed line is to the reader.
struct IniLine {
    enum class Kind {
        skipped,  // empty, or a comment (";")
        header,   // "[name]": name is what stands between the brackets
        entry,    // holds "=": name and value are trimmed, value as written (quotes included); name may be empty
        other,    // anything else: ignored
    };
    Kind kind = Kind::skipped;
    std::string_view name;
    std::string_view value;
};
IniLine classify_ini_line(std::string_view line);

// For a trimmed line that would start a section but for characters that show as nothing
// before its "[" (a second byte-order mark, a zero-width space): the name between its
// brackets. Empty for any other line.
std::optional<std::string_view> hidden_header_name(std::string_view line);

// Removes one pair of matching enclosing quotes (" or ') from a value of two or more characters.
std::string_view unquote(std::string_view value);

}  // namespace qs

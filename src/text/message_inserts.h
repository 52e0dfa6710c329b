#pragma once
// Windows' message texts carry inserts ("%1 is not a valid Win32 application."). They are
// fetched without filling them and filled here, so that no text the player sees shows a
// raw "%1", and so that the rules can be tested without Windows.
#include <span>
#include <string>
#include <string_view>

namespace qs {

// `raw` as FormatMessage fills it: %1 to %99 (with an optional !format! behind it) become
// inserts[n - 1], or nothing past the end of `inserts`; %0 ends the text; %n is a line
// break, %r a carriage return, %t a tab; a % before any other character leaves that
// character alone (%% is %, %. is .). UTF-8 in and out.
std::string fill_message_inserts(std::string_view raw, std::span<const std::string_view> inserts);

// True when `raw` holds an insert that only its caller could fill: a numbered one, or a
// printf-style one such as %hs or %08lx that some system texts carry.
bool message_has_inserts(std::string_view raw);

// `text` without the caption line in braces that many of ntdll's NTSTATUS texts begin with
// ("{Access Denied}\r\nA process has requested access..."), and without the line breaks
// after it: the box has a caption of its own. Any other text comes back as it is.
std::string_view without_caption_line(std::string_view text);

// The catalog's own texts name their one insert "%s" (and "%x" for a code): the first
// `placeholder` in `text` becomes `value`; a text without it stays as it is.
void replace_first(std::string& text, std::string_view placeholder, std::string_view value);

}  // namespace qs

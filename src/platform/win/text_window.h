#pragma once
// A long text for a person to read and copy, when there is nowhere else to write it.
#include <string>

namespace qs::win {

// A modal window owned by the application window: the text (UTF-8) read-only and
// selectable, wrapped, with a scroll bar, and an OK button. OK, Enter, Esc and Alt+F4 close it.
void show_text_window(const std::string& title, const std::string& text);

}  // namespace qs::win

#pragma once
// The launcher's dialogs and its two shell calls. The window system, common controls and COM
// are brought up on the first call, not at start-up: the path that asks nobody never pays.
#include <string>

#include <windows.h>

namespace qs::win {

// The hidden application window: owner of the dialogs that follow the player's start of the
// launcher, carrier of the icon, never shown.
// The first call loads the GUI libraries and initialises common controls and COM.
HWND application_window();

// The launcher's icon in the size WM_SETICON names (ICON_BIG or ICON_SMALL), as the
// application window's class carries it; null when the executable has none.
HICON application_icon(WPARAM size);

// Modal error box with Yes (default) and No; Esc and Alt+F4 cancel.
// Returns IDYES, IDNO or IDCANCEL. Texts are UTF-8.
int show_error_box(const std::string& text, const std::string& caption);

enum class UncaughtAnswer { ok, abort };

// The report of an error nothing else handled: titled with the executable's name, the
// error text (a full stop added when it has none), then the two "Press ..." lines; OK and Abort.
UncaughtAnswer show_uncaught_error(const std::string& error_text);

// Modal error box with an OK button alone, for a failure after the launcher started
// something: a window of its own, with a taskbar button, that asks for the foreground.
// Texts are UTF-8.
void show_failure_box(const std::string& text, const std::string& caption);

struct ShellStart {
    HANDLE process;  // may be null even when started
    DWORD error;     // 0 when started
};

// Starts `file` with `parameters` through the shell, in the current directory, with no
// verb: the shell asks the player's consent when the program needs administrator rights.
ShellStart shell_start(const std::string& file, const std::string& parameters);

// Asks the shell to open `address` with the verb "open" and SW_SHOWNORMAL, and returns once
// the shell has handed it on; the shell's answer is not looked at.
void shell_open(HWND owner, const wchar_t* address);

}  // namespace qs::win

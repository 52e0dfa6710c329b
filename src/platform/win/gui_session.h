#pragma once
// The GUI session behind dialogs_and_shell.h. Entry points that only the dialogs need come from
// libraries loaded on the first dialog rather than imported: the run that asks nobody
// never maps comctl32, shell32 or ole32. The shell and COM come later still, on the first
// shell call: a box or a prompt answered with no shell call never loads them.
#include <optional>
#include <span>
#include <string>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace qs::win {

struct GuiLibraries {
    // Null when the loaded comctl32 is older than version 6 (no manifest asking for it).
    HRESULT(WINAPI* task_dialog_indirect)(const TASKDIALOGCONFIG*, int*, int*, BOOL*) = nullptr;
};

// Loads common controls and initialises them on the first call; later calls just answer.
const GuiLibraries& gui_libraries();

using ShellExecuteExWFn = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
// ShellExecuteExW, null when shell32 lacks it. The first call loads shell32 and initialises
// COM (apartment-threaded, on the calling thread, which must be the main one).
ShellExecuteExWFn shell_execute_ex_w();

// Where a box stands.
enum class BoxPlace {
    // Owned by the hidden application window, with no taskbar button of its own: for the
    // boxes that come right after the player started the launcher, which Windows lets come
    // to the front.
    launcher,
    // A window of its own in the taskbar and in Alt+Tab, which asks for the foreground: for
    // a box the player may not be looking for (the game just died, or they clicked
    // elsewhere while it started). Where Windows refuses it the foreground, it flashes the
    // box's taskbar button instead.
    own_window,
};

// A modal task dialog placed as `place` says, with an error icon and cancellation allowed
// (which answers IDCANCEL). The button pressed; empty when this system has no task dialogs.
std::optional<int> error_task_dialog(const std::wstring& title, const std::wstring& content,
                                     std::span<const TASKDIALOG_BUTTON> buttons, int default_button,
                                     BoxPlace place = BoxPlace::launcher);

// The executable's file name without directory and extension, e.g. "quillstone_updater".
std::wstring executable_title();

}  // namespace qs::win

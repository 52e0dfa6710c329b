#include "platform/win/text_window.h"

#include <vector>

#include <windows.h>

#include "platform/win/dialogs_and_shell.h"
#include "platform/win/text_win.h"
#include "text/dialog_text.h"

namespace qs::win {
namespace {

constexpr WORD kTextId = 100;

// An in-memory dialog template: the dialog manager then gives Enter, Esc, Tab, Alt+F4 and
// the multi-line edit's own requests their usual meaning, with no rules of ours to get wrong.
class DialogTemplate {
public:
    void header(DWORD style, WORD items, short cx, short cy, const std::wstring& title) {
        dword(style);
        dword(0);  // extended style
        words_.push_back(items);
        for (short v : {short{0}, short{0}, cx, cy}) words_.push_back(static_cast<WORD>(v));
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        text(title);
        words_.push_back(8);  // DS_SETFONT: points, then the face
        text(L"MS Shell Dlg");
    }

    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD class_atom) {
        if (words_.size() % 2 != 0) words_.push_back(0);  // items start on a DWORD
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
        words_.push_back(id);
        words_.push_back(0xFFFF);  // a predefined class by its atom
        words_.push_back(class_atom);
        text(class_atom == kButton ? L"OK" : L"");
        words_.push_back(0);  // no creation data
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

    static constexpr WORD kButton = 0x0080;
    static constexpr WORD kEdit = 0x0081;

private:
    void dword(DWORD v) {
        words_.push_back(LOWORD(v));
        words_.push_back(HIWORD(v));
    }
    void text(const std::wstring& s) {
        words_.insert(words_.end(), s.begin(), s.end());
        words_.push_back(0);
    }

    std::vector<WORD> words_;  // WORD-aligned as the template needs; vector memory is DWORD-aligned
};

INT_PTR CALLBACK text_window_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        SetDlgItemTextW(dialog, kTextId, reinterpret_cast<const wchar_t*>(lparam));
        // The launcher's icon rather than the system's default.
        for (const WPARAM size : {WPARAM{ICON_SMALL}, WPARAM{ICON_BIG}})
            SendMessageW(dialog, WM_SETICON, size, reinterpret_cast<LPARAM>(application_icon(size)));
        // OK has the focus, so Enter and Space press it; the text is a click or a Tab away.
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    }
    if (message == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) == kTextId) {
        // A read-only edit asks as a static; keep the colours of a text field.
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    return FALSE;
}

}  // namespace

void show_text_window(const std::string& title, const std::string& text) {
    // Sizes in dialog units: about 100 characters by 30 lines of text.
    DialogTemplate t;
    t.header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 2, 420, 270, widen(title));
    t.item(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 406, 234, kTextId,
           DialogTemplate::kEdit);
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 363, 248, 50, 15, IDOK, DialogTemplate::kButton);
    const std::wstring content = widen(with_crlf(text));
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), application_window(), text_window_proc,
                            reinterpret_cast<LPARAM>(content.c_str()));
}

}  // namespace qs::win

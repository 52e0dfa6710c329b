// The update prompt as a Win32 window: built from the control table, driven by
// AskFormLogic, run in a modal loop of its own.
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>

#include "dialogue/ask_form_logic.h"
#include "dialogue/ask_update.h"
#include "dialogue/prompt_result.h"
#include "dialogue/message_catalog.h"
#include "dialogue/win/localized_text_win.h"
#include "config/update_configuration.h"
#include "platform/config_file.h"
#include "platform/product_identity.h"
#include "text/ini_file.h"
#include "platform/win/dialogs_and_shell.h"
#include "platform/win/text_win.h"

namespace qs {
namespace {

constexpr wchar_t kFormClass[] = L"TAskForm";
// A tool window with a caption, fixed in size, without system menu, close or minimize box.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_TOOLWINDOW;
// Control ids start clear of IDOK and IDCANCEL, which IsDialogMessage sends for Enter and Esc.
constexpr int kFirstControlId = 100;

struct KindStyle {
    const wchar_t* window_class;
    DWORD style;
    DWORD ex_style;
};

KindStyle kind_style(ControlKind kind) {
    switch (kind) {
        case ControlKind::push_button: return {L"BUTTON", BS_PUSHBUTTON, 0};
        case ControlKind::toggle_button: return {L"BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE, 0};
        case ControlKind::label: return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        // Lines wrap at the right edge (no ES_AUTOHSCROLL); the scroll bar is fitted to the text.
        case ControlKind::memo: return {L"EDIT", ES_MULTILINE | ES_READONLY | WS_VSCROLL, WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

// The table's rows in tab order; rows that take no focus come last. Creating the controls
// in this order is what gives them their tab order.
std::array<const ControlRow*, ASK_CONTROL_COUNT> creation_order() {
    std::array<const ControlRow*, ASK_CONTROL_COUNT> order{};
    std::transform(ASK_FORM_CONTROLS.begin(), ASK_FORM_CONTROLS.end(), order.begin(),
                   [](const ControlRow& row) { return &row; });
    const auto key = [](const ControlRow* row) { return row->tab_order == NO_TAB_STOP ? INT_MAX : row->tab_order; };
    std::stable_sort(order.begin(), order.end(), [&](const ControlRow* a, const ControlRow* b) { return key(a) < key(b); });
    return order;
}

HFONT create_message_font() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Pascal-style names (TAskForm, FormCreate, btn_yesClick), as a form designer names a form
// and its handlers: each handler answers one control's event, and the logic's names match.
class TAskForm {
public:
    TAskForm() : logic_(get_localized_text) {
        FormCreate();
        create_window();
    }
    ~TAskForm() {
        if (window_ != nullptr) DestroyWindow(window_);
        if (font_ != nullptr) DeleteObject(font_);
    }
    TAskForm(const TAskForm&) = delete;
    TAskForm& operator=(const TAskForm&) = delete;

    // Shows the form and returns once a close was requested.
    void show_modal();
    PromptResult get_result() const { return aborted_ ? PromptResult::aborted : logic_.get_result(); }

private:
    void FormCreate();
    void fill_components_list();
    bool config_read_passed(const std::function<void()>& read);
    void create_window();
    HWND create_control(const ControlRow& row);
    void size_label_to_text();
    int memo_lines_that_fit() const;
    void fill_memo();
    void show_details();
    void apply(FormAction action);
    void on_command(int id, int code, HWND control);
    void press_focused_button();
    void move_focus(WPARAM wparam, LPARAM lparam);

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    HWND control(AskControl c) const { return controls_[static_cast<std::size_t>(c)]; }

    AskFormLogic logic_;
    HWND window_ = nullptr;
    std::array<HWND, ASK_CONTROL_COUNT> controls_{};
    HFONT font_ = nullptr;
    HWND focus_ = nullptr;  // the control to give the focus back to on activation
    bool config_readable_ = false;  // the file could be opened when the form was made
    bool memo_filled_ = false;
    bool close_requested_ = false;
    bool aborted_ = false;  // Abort on the report of a file that could not be read
};

// Runs before the window exists: captions, flags, and a look at the file the memo lists.
void TAskForm::FormCreate() {
    logic_.FormCreate();
    fill_components_list();
}

// The name is the form's step where the list was once filled. A file another program holds
// is reported before the prompt shows, as the player would see it when the list is made
// here; but the file is read, and its lines listed, only when the player first asks for
// the details: a long list costs time in proportion to its length that the prompt's first
// look does not need.
void TAskForm::fill_components_list() {
    config_readable_ = config_read_passed([] { check_config_readable(CONFIG_FILE_NAME); });
}

// Runs `read` on the configuration file; when it cannot be read, shows the platform's report
// of an error nothing handled: Abort closes the form with nothing to start, OK goes on
// without the list.
bool TAskForm::config_read_passed(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const ConfigOpenError& e) {
        if (win::show_uncaught_error(e.what()) == win::UncaughtAnswer::abort) aborted_ = close_requested_ = true;
        return false;
    }
}

void TAskForm::create_window() {
    const HWND owner = win::application_window();
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kFormClass;
    RegisterClassExW(&window_class);  // fails harmlessly when a former prompt registered it

    RECT frame{0, 0, ASK_FORM_CLIENT_WIDTH, ASK_FORM_CLIENT_HEIGHT};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    CreateWindowExW(kFormExStyle, kFormClass, win::widen(logic_.form_caption()).c_str(), kFormStyle, left, top,
                    width, height, owner, nullptr, window_class.hInstance, this);
    if (window_ == nullptr) return;

    font_ = create_message_font();
    for (const ControlRow* row : creation_order()) controls_[static_cast<std::size_t>(row->control)] = create_control(*row);
    // The memo is filled when the details are first shown (fill_memo), not here: the edit
    // control wraps its whole text whenever it gets it or changes width, which for
    // thousands of lines takes seconds that every prompt would otherwise wait.
    size_label_to_text();
    focus_ = control(AskControl::btn_yes);
}

HWND TAskForm::create_control(const ControlRow& row) {
    const KindStyle kind = kind_style(row.kind);
    DWORD style = WS_CHILD | kind.style;
    if (row.tab_order != NO_TAB_STOP) style |= WS_TABSTOP;
    if (logic_.visible(row.control)) style |= WS_VISIBLE;
    const std::wstring text = row.kind == ControlKind::memo ? std::wstring() : win::widen(logic_.caption(row.control));
    const auto id = static_cast<INT_PTR>(kFirstControlId + static_cast<int>(row.control));
    const HWND handle = CreateWindowExW(kind.ex_style, kind.window_class, text.c_str(), style, row.left, row.top,
                                        row.width, row.height, window_, reinterpret_cast<HMENU>(id),
                                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return handle;
}

// The label takes the size of its text on one line; what passes the form's edge is cut off.
void TAskForm::size_label_to_text() {
    const HWND label = control(AskControl::lbl_update_msg);
    const std::wstring text = win::widen(logic_.caption(AskControl::lbl_update_msg));
    const HDC dc = GetDC(label);
    const HGDIOBJ old_font = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    RECT extent{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old_font);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, extent.right - extent.left, extent.bottom - extent.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lines of the memo's font that its formatting rectangle holds.
int TAskForm::memo_lines_that_fit() const {
    const HWND memo = control(AskControl::memo_details);
    RECT format{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    TEXTMETRICW metrics{};
    const HDC dc = GetDC(memo);
    const HGDIOBJ old_font = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old_font);
    ReleaseDC(memo, dc);
    return metrics.tmHeight > 0 ? (format.bottom - format.top) / metrics.tmHeight : 0;
}

// Puts the text into the memo, still hidden, once. Its vertical scroll bar is there only
// when the wrapped text has more lines than fit; text and size never change afterwards.
// Every change of width makes the edit control wrap the whole text again, so the text goes
// in at its final width: with more lines than fit even before wrapping the bar is surely
// needed and comes first; otherwise the text is measured at the full width, as a scroll
// bar only adds lines.
void TAskForm::fill_memo() {
    if (memo_filled_) return;
    memo_filled_ = true;
    // A file that could not be read leaves the memo empty, header line and all.
    std::string bytes;
    if (config_readable_ && config_read_passed([&] { bytes = read_config_bytes(CONFIG_FILE_NAME); })) {
        logic_.fill_components_list(IniFile::parse_section(std::move(bytes), COMPONENTS_SECTION));
    }
    const HWND memo = control(AskControl::memo_details);
    const std::wstring text = win::widen(logic_.memo_text());
    const int fitting = memo_lines_that_fit();
    const auto text_lines = 1 + std::count(text.begin(), text.end(), L'\n');
    if (text_lines > fitting) {
        ShowScrollBar(memo, SB_VERT, TRUE);
        SetWindowTextW(memo, text.c_str());
        return;
    }
    ShowScrollBar(memo, SB_VERT, FALSE);
    SetWindowTextW(memo, text.c_str());
    if (SendMessageW(memo, EM_GETLINECOUNT, 0, 0) > fitting) ShowScrollBar(memo, SB_VERT, TRUE);
}

void TAskForm::show_details() {
    if (logic_.visible(AskControl::memo_details)) fill_memo();
    ShowWindow(control(AskControl::memo_details), logic_.visible(AskControl::memo_details) ? SW_SHOW : SW_HIDE);
    ShowWindow(control(AskControl::lbl_update_msg), logic_.visible(AskControl::lbl_update_msg) ? SW_SHOW : SW_HIDE);
    SetWindowTextW(control(AskControl::btn_info), win::widen(logic_.caption(AskControl::btn_info)).c_str());
}

void TAskForm::apply(FormAction action) {
    switch (action) {
        case FormAction::none: return;
        case FormAction::close: close_requested_ = true; return;
        case FormAction::show_details: show_details(); return;
        case FormAction::open_changelog_then_close:
            win::shell_open(window_, win::widen(product_identity().changelog_url).c_str());
            close_requested_ = true;
            return;
    }
}

// A click on a push button, or a change of the toggle's state by mouse or Space.
void TAskForm::on_command(int id, int code, HWND sender) {
    const int index = id - kFirstControlId;
    // Enter and Esc arrive from IsDialogMessage as IDOK and IDCANCEL with no sender:
    // the form has no default or cancel button, so they do nothing.
    if (sender == nullptr || code != BN_CLICKED || index < 0 || index >= static_cast<int>(ASK_CONTROL_COUNT)) return;
    apply(logic_.run(ASK_FORM_CONTROLS[static_cast<std::size_t>(index)].handler));
}

// Enter presses the focused push button, as in a dialog; on any other control it does nothing.
void TAskForm::press_focused_button() {
    const HWND focus = GetFocus();
    for (const ControlRow& row : ASK_FORM_CONTROLS) {
        if (row.kind != ControlKind::push_button || control(row.control) != focus) continue;
        const int id = kFirstControlId + static_cast<int>(row.control);
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
        return;
    }
}

// WM_NEXTDLGCTL as a dialog answers it: lparam true names the control in wparam; otherwise
// wparam non-zero goes back one tab stop and zero forward, wrapping around.
void TAskForm::move_focus(WPARAM wparam, LPARAM lparam) {
    const HWND target = LOWORD(lparam) != 0 ? reinterpret_cast<HWND>(wparam)
                                            : GetNextDlgTabItem(window_, GetFocus(), wparam != 0);
    if (target == nullptr || !IsChild(window_, target)) return;
    // The focused push button carries the default look, since Enter presses it.
    for (const ControlRow& row : ASK_FORM_CONTROLS) {
        if (row.kind != ControlKind::push_button) continue;
        const HWND button = control(row.control);
        SendMessageW(button, BM_SETSTYLE, button == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    SetFocus(target);
}

void TAskForm::show_modal() {
    if (window_ == nullptr || aborted_) return;
    // The focused push button looks like the default one, since Enter presses it; the
    // dialog manager keeps that up as Tab moves the focus.
    SendMessageW(focus_, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(focus_);
    MSG message{};
    while (!close_requested_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));  // leave the quit to the outer loop
            break;
        }
        if (got < 0) break;
        const bool ours = message.hwnd == window_ || IsChild(window_, message.hwnd);
        if (ours && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
            press_focused_button();
            continue;
        }
        // Esc does nothing on this form. No control may see it either: a multi-line edit
        // answers Esc by sending its parent WM_CLOSE, which would read as Alt+F4 (play).
        if (ours && (message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_ESCAPE) {
            continue;
        }
        if (IsDialogMessageW(window_, &message)) continue;  // Tab, Space on buttons, arrows
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ShowWindow(window_, SW_HIDE);
}

LRESULT CALLBACK TAskForm::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TAskForm*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TAskForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return form->handle(message, wparam, lparam);
}

LRESULT TAskForm::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) {
        on_command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
        return 0;
    }
    if (message == WM_CLOSE) {  // Alt+F4: close with the flags as they are, which means play
        close_requested_ = true;
        return 0;
    }
    if (message == WM_NEXTDLGCTL) {  // a multi-line edit asks its parent to move on for Tab
        move_focus(wparam, lparam);
        return 0;
    }
    if (message == WM_ACTIVATE) {  // keep the focused control across deactivation, as dialogs do
        if (LOWORD(wparam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
        } else if (focus_ != nullptr) {
            SetFocus(focus_);
        }
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lparam) == control(AskControl::memo_details)) {
        // A read-only edit asks as a static; the memo keeps the colours of a text field.
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (message == WM_NCDESTROY) {  // the last message: the object stops answering for the window
        const HWND window = window_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace

PromptResult ask_update() {
    TAskForm form;
    form.show_modal();
    return form.get_result();
}

}  // namespace qs

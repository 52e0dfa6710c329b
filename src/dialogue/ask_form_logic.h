#pragma once
// The update prompt without the window: its stored form description (one row per control)
// and what its event handlers do. The Win32 form builds itself from the table and carries
// out the actions the handlers return.
#include "dialogue/prompt_result.h"
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/message_catalog.h"

namespace qs {

class IniFile;

// Client area of the form, in pixels at 96 DPI.
inline constexpr int ASK_FORM_CLIENT_WIDTH = 423;
inline constexpr int ASK_FORM_CLIENT_HEIGHT = 126;
inline constexpr std::string_view ASK_FORM_DESIGN_CAPTION = "Update is available";

enum class ControlKind { push_button, toggle_button, label, memo };

// The controls in the order of the form's fields.
enum class AskControl { btn_yes, btn_info, btn_changelog, lbl_update_msg, btn_no, memo_details };
inline constexpr std::size_t ASK_CONTROL_COUNT = 6;

enum class AskHandler { none, btn_yesClick, btn_infoClick, btn_changelogClick, btn_noChange };

inline constexpr int NO_TAB_STOP = -1;

struct ControlRow {
    AskControl control;
    ControlKind kind;
    std::string_view field;
    int left, top, width, height;  // pixels at 96 DPI, relative to the client area
    int tab_order;                 // NO_TAB_STOP for a control that takes no focus
    std::string_view design_caption;
    AskHandler handler;  // run on a click (push button) or on a change of state (toggle)

    friend bool operator==(const ControlRow&, const ControlRow&) = default;
};

// One row per control, indexed by AskControl.
extern const std::array<ControlRow, ASK_CONTROL_COUNT> ASK_FORM_CONTROLS;

const ControlRow& control_row(AskControl control);

// What the window has to do after a handler ran.
enum class FormAction {
    none,
    close,                      // end the modal loop
    show_details,               // apply the new visibility of memo and label and the info caption
    open_changelog_then_close,  // open the product's change-log address in the browser, then end the modal loop
};

// The memo's text: the header line, then "- " and each component, lines joined by CR LF.
std::string components_memo_text(std::string_view header, std::span<const std::string_view> components);

// The state of one prompt: captions, visibility, memo text and the two flags.
class AskFormLogic {
public:
    using TextLookup = std::function<std::string(Message message)>;

    // `text` gives a catalog key's text in the current language.
    explicit AskFormLogic(TextLookup text);

    // Sets the captions, hides the details and clears the flags; the memo stays empty
    // until fill_components_list.
    void FormCreate();
    // Header line plus one line per non-empty component of section update_components.
    void fill_components_list(const IniFile& ini);

    FormAction btn_yesClick();
    FormAction btn_noChange();
    FormAction btn_infoClick();
    FormAction btn_changelogClick();
    FormAction run(AskHandler handler);

    // PromptResult::update, PromptResult::changelog or PromptResult::play, in that order of precedence.
    PromptResult get_result() const;

    const std::string& form_caption() const { return form_caption_; }
    const std::string& caption(AskControl control) const;
    bool visible(AskControl control) const;
    const std::string& memo_text() const { return memo_text_; }
    bool update_accepted() const { return update_accepted_; }
    bool changelog_opened() const { return changelog_opened_; }

private:
    static std::size_t index(AskControl c) { return static_cast<std::size_t>(c); }

    TextLookup text_;
    std::string form_caption_;
    std::array<std::string, ASK_CONTROL_COUNT> captions_;
    std::array<bool, ASK_CONTROL_COUNT> visible_;
    std::string memo_text_;
    bool update_accepted_ = false;
    bool changelog_opened_ = false;
};

}  // namespace qs

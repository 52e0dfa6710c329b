#include "dialogue/ask_form_logic.h"

#include <utility>

#include "dialogue/prompt_result.h"
#include "config/component_lines.h"
#include "text/ini_file.h"

namespace qs {

// clang-format off
const std::array<ControlRow, ASK_CONTROL_COUNT> ASK_FORM_CONTROLS{{
    // control                    kind                        field             left top  w    h   tab          design caption   handler
    {AskControl::btn_yes,        ControlKind::push_button,   "btn_yes",        8,   96, 96,  25, 0,           "btn_yes",       AskHandler::btn_yesClick},
    {AskControl::btn_info,       ControlKind::push_button,   "btn_info",       216, 96, 96,  25, 2,           "btn_info",      AskHandler::btn_infoClick},
    {AskControl::btn_changelog,  ControlKind::push_button,   "btn_changelog",  320, 96, 96,  25, 3,           "btn_changelog", AskHandler::btn_changelogClick},
    {AskControl::lbl_update_msg, ControlKind::label,         "lbl_update_msg", 8,   40, 83,  15, NO_TAB_STOP, "lbl_update_msg", AskHandler::none},
    {AskControl::btn_no,         ControlKind::toggle_button, "btn_no",         112, 96, 96,  25, 1,           "btn_no",        AskHandler::btn_noChange},
    {AskControl::memo_details,   ControlKind::memo,          "memo_details",   8,   8,  408, 80, 4,           "",              AskHandler::none},
}};
// clang-format on

const ControlRow& control_row(AskControl control) {
    return ASK_FORM_CONTROLS[static_cast<std::size_t>(control)];
}

std::string components_memo_text(std::string_view header, std::span<const std::string_view> components) {
    constexpr std::string_view kBreak = "\r\n";
    constexpr std::string_view kBullet = "- ";
    std::size_t size = header.size();
    for (const std::string_view c : components) size += kBreak.size() + kBullet.size() + c.size();

    // Sized once and appended to: a long component list costs time in proportion to its text.
    std::string text;
    text.reserve(size);
    text += header;
    for (const std::string_view c : components) {
        text += kBreak;
        text += kBullet;
        text += c;
    }
    return text;
}

AskFormLogic::AskFormLogic(TextLookup text) : text_(std::move(text)), form_caption_(ASK_FORM_DESIGN_CAPTION) {
    for (const ControlRow& row : ASK_FORM_CONTROLS) {
        captions_[index(row.control)] = std::string(row.design_caption);
        visible_[index(row.control)] = true;
    }
}

void AskFormLogic::FormCreate() {
    captions_[index(AskControl::lbl_update_msg)] = text_(Message::info_updatefound);
    form_caption_ = text_(Message::info_caption);
    captions_[index(AskControl::btn_yes)] = text_(Message::btn_yes_caption);
    captions_[index(AskControl::btn_no)] = text_(Message::btn_no_caption);
    captions_[index(AskControl::btn_info)] = text_(Message::btn_info_caption);
    captions_[index(AskControl::btn_changelog)] = text_(Message::btn_info_changelog);
    visible_[index(AskControl::memo_details)] = false;
    update_accepted_ = false;
    changelog_opened_ = false;
}

void AskFormLogic::fill_components_list(const IniFile& ini) {
    const std::vector<std::string_view> components = component_lines(ini);
    memo_text_ = components_memo_text(text_(Message::components_to_update), components);
}

FormAction AskFormLogic::btn_yesClick() {
    update_accepted_ = true;
    return FormAction::close;
}

FormAction AskFormLogic::btn_noChange() {
    update_accepted_ = false;
    return FormAction::close;
}

FormAction AskFormLogic::btn_infoClick() {
    const bool show = !visible_[index(AskControl::memo_details)];
    visible_[index(AskControl::memo_details)] = show;
    visible_[index(AskControl::lbl_update_msg)] = !show;
    captions_[index(AskControl::btn_info)] = text_(show ? Message::btn_less_info_caption : Message::btn_info_caption);
    return FormAction::show_details;
}

FormAction AskFormLogic::btn_changelogClick() {
    update_accepted_ = false;
    changelog_opened_ = true;
    return FormAction::open_changelog_then_close;
}

FormAction AskFormLogic::run(AskHandler handler) {
    switch (handler) {
        case AskHandler::btn_yesClick: return btn_yesClick();
        case AskHandler::btn_noChange: return btn_noChange();
        case AskHandler::btn_infoClick: return btn_infoClick();
        case AskHandler::btn_changelogClick: return btn_changelogClick();
        case AskHandler::none: break;
    }
    return FormAction::none;
}

PromptResult AskFormLogic::get_result() const {
    if (update_accepted_) return PromptResult::update;
    if (changelog_opened_) return PromptResult::changelog;
    return PromptResult::play;
}

const std::string& AskFormLogic::caption(AskControl control) const { return captions_[index(control)]; }

bool AskFormLogic::visible(AskControl control) const { return visible_[index(control)]; }

}  // namespace qs

#include "dialogue/ask_form_logic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "dialogue/prompt_result.h"
#include "text/ini_file.h"

namespace qs {

void PrintTo(const ControlRow& row, std::ostream* os) {
    *os << "{" << row.field << " kind " << static_cast<int>(row.kind) << " at " << row.left << "," << row.top
        << " size " << row.width << "x" << row.height << " tab " << row.tab_order << " caption \""
        << row.design_caption << "\" handler " << static_cast<int>(row.handler) << "}";
}

namespace {

// Every text shows which catalog key it came from.
std::string key_marker(Message message) { return "<" + std::string(message_key(message)) + ">"; }

AskFormLogic created_form() {
    AskFormLogic form(key_marker);
    form.FormCreate();
    return form;
}

TEST(AskFormTable, EveryControlAsStored) {
    const ControlRow expected[] = {
        {AskControl::btn_yes, ControlKind::push_button, "btn_yes", 8, 96, 96, 25, 0, "btn_yes", AskHandler::btn_yesClick},
        {AskControl::btn_info, ControlKind::push_button, "btn_info", 216, 96, 96, 25, 2, "btn_info",
         AskHandler::btn_infoClick},
        {AskControl::btn_changelog, ControlKind::push_button, "btn_changelog", 320, 96, 96, 25, 3, "btn_changelog",
         AskHandler::btn_changelogClick},
        {AskControl::lbl_update_msg, ControlKind::label, "lbl_update_msg", 8, 40, 83, 15, NO_TAB_STOP,
         "lbl_update_msg", AskHandler::none},
        {AskControl::btn_no, ControlKind::toggle_button, "btn_no", 112, 96, 96, 25, 1, "btn_no",
         AskHandler::btn_noChange},
        {AskControl::memo_details, ControlKind::memo, "memo_details", 8, 8, 408, 80, 4, "", AskHandler::none},
    };
    ASSERT_EQ(ASK_FORM_CONTROLS.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ASK_FORM_CONTROLS[i], expected[i]);
        EXPECT_EQ(control_row(expected[i].control), expected[i]);
    }
    EXPECT_EQ(ASK_FORM_CLIENT_WIDTH, 423);
    EXPECT_EQ(ASK_FORM_CLIENT_HEIGHT, 126);
}

TEST(AskFormTable, EveryControlLiesInsideTheClientArea) {
    for (const ControlRow& row : ASK_FORM_CONTROLS) {
        EXPECT_GE(row.left, 0) << row.field;
        EXPECT_GE(row.top, 0) << row.field;
        EXPECT_LE(row.left + row.width, ASK_FORM_CLIENT_WIDTH) << row.field;
        EXPECT_LE(row.top + row.height, ASK_FORM_CLIENT_HEIGHT) << row.field;
    }
}

struct LookCase {
    AskControl control;
    const char* caption;
    bool visible;
};

void expect_look(const AskFormLogic& form, const std::vector<LookCase>& look, const char* when) {
    for (const LookCase& c : look) {
        EXPECT_EQ(form.caption(c.control), c.caption) << control_row(c.control).field << " " << when;
        EXPECT_EQ(form.visible(c.control), c.visible) << control_row(c.control).field << " " << when;
    }
}

const std::vector<LookCase> kFirstLook = {
    {AskControl::btn_yes, "<btn_yes_caption>", true},
    {AskControl::btn_info, "<btn_info_caption>", true},
    {AskControl::btn_changelog, "<btn_info_changelog>", true},
    {AskControl::lbl_update_msg, "<info_updatefound>", true},
    {AskControl::btn_no, "<btn_no_caption>", true},
    {AskControl::memo_details, "", false},
};

TEST(AskForm, DesignLookUntilFormCreate) {
    const AskFormLogic form(key_marker);
    EXPECT_EQ(form.form_caption(), "Update is available");
    for (const ControlRow& row : ASK_FORM_CONTROLS) {
        EXPECT_EQ(form.caption(row.control), row.design_caption) << row.field;
        EXPECT_TRUE(form.visible(row.control)) << row.field;
    }
}

TEST(AskForm, FormCreateSetsCaptionsHidesDetailsClearsFlags) {
    const AskFormLogic form = created_form();
    EXPECT_EQ(form.form_caption(), "<info_caption>");
    expect_look(form, kFirstLook, "after FormCreate");
    EXPECT_FALSE(form.update_accepted());
    EXPECT_FALSE(form.changelog_opened());
    EXPECT_EQ(form.memo_text(), "") << "filled by fill_components_list only";
}

TEST(AskForm, InfoSwapsLabelAndMemoAndTwiceGivesTheFirstLookBack) {
    AskFormLogic form = created_form();
    EXPECT_EQ(form.btn_infoClick(), FormAction::show_details);
    expect_look(form,
                {
                    {AskControl::btn_yes, "<btn_yes_caption>", true},
                    {AskControl::btn_info, "<btn_less_info_caption>", true},
                    {AskControl::btn_changelog, "<btn_info_changelog>", true},
                    {AskControl::lbl_update_msg, "<info_updatefound>", false},
                    {AskControl::btn_no, "<btn_no_caption>", true},
                    {AskControl::memo_details, "", true},
                },
                "after one Info");
    EXPECT_EQ(form.btn_infoClick(), FormAction::show_details);
    expect_look(form, kFirstLook, "after two Infos");
    EXPECT_EQ(form.form_caption(), "<info_caption>");
    EXPECT_EQ(form.get_result(), PromptResult::play);
}

// What each control's handler, run as the window runs it, asks the window to do.
TEST(AskForm, HandlerOfEachControl) {
    const struct {
        AskControl control;
        FormAction action;
        PromptResult result;
    } cases[] = {
        {AskControl::btn_yes, FormAction::close, PromptResult::update},
        {AskControl::btn_no, FormAction::close, PromptResult::play},
        {AskControl::btn_info, FormAction::show_details, PromptResult::play},
        {AskControl::btn_changelog, FormAction::open_changelog_then_close, PromptResult::changelog},
        {AskControl::lbl_update_msg, FormAction::none, PromptResult::play},
        {AskControl::memo_details, FormAction::none, PromptResult::play},
    };
    for (const auto& c : cases) {
        AskFormLogic form = created_form();
        EXPECT_EQ(form.run(control_row(c.control).handler), c.action) << control_row(c.control).field;
        EXPECT_EQ(form.get_result(), c.result) << control_row(c.control).field;
    }
}

// Handlers run one after the other (the window closes after the first closing one; the
// logic does not rely on that). Covers every combination of the two flags.
TEST(AskForm, ResultFollowsTheFlags) {
    const struct {
        const char* name;
        std::vector<AskHandler> handlers;
        bool update_accepted;
        bool changelog_opened;
        PromptResult result;
    } cases[] = {
        {"closed by the window system", {}, false, false, PromptResult::play},
        {"yes", {AskHandler::btn_yesClick}, true, false, PromptResult::update},
        {"change log", {AskHandler::btn_changelogClick}, false, true, PromptResult::changelog},
        {"change log, then yes", {AskHandler::btn_changelogClick, AskHandler::btn_yesClick}, true, true,
         PromptResult::update},
        {"yes, then no", {AskHandler::btn_yesClick, AskHandler::btn_noChange}, false, false, PromptResult::play},
        {"yes, then change log", {AskHandler::btn_yesClick, AskHandler::btn_changelogClick}, false, true,
         PromptResult::changelog},
        {"info twice", {AskHandler::btn_infoClick, AskHandler::btn_infoClick}, false, false, PromptResult::play},
        {"info, then yes", {AskHandler::btn_infoClick, AskHandler::btn_yesClick}, true, false, PromptResult::update},
    };
    for (const auto& c : cases) {
        AskFormLogic form = created_form();
        for (AskHandler h : c.handlers) form.run(h);
        EXPECT_EQ(form.update_accepted(), c.update_accepted) << c.name;
        EXPECT_EQ(form.changelog_opened(), c.changelog_opened) << c.name;
        EXPECT_EQ(form.get_result(), c.result) << c.name;
    }
}

TEST(AskForm, MemoListsTheComponentsUnderTheHeader) {
    const struct {
        const char* name;
        const char* file;
        const char* memo;
    } cases[] = {
        {"no file", "", "<components_to_update>"},
        {"lines_count 0", "[update_components]\nlines_count=0\nline_0=core\n", "<components_to_update>"},
        {"no lines_count", "[update_components]\nline_0=core\n", "<components_to_update>"},
        {"some", "[update_components]\nlines_count=3\nline_0=core\nline_1=maps\nline_2=sounds\n",
         "<components_to_update>\r\n- core\r\n- maps\r\n- sounds"},
        {"gaps: missing, empty and beyond the count",
         "[update_components]\nlines_count=4\nline_0=core\nline_2=\nline_3=\"weather pack\"\nline_4=extra\n",
         "<components_to_update>\r\n- core\r\n- weather pack"},
        {"file order does not matter", "[update_components]\nline_1=maps\nline_0=core\nlines_count=2\n",
         "<components_to_update>\r\n- core\r\n- maps"},
    };
    for (const auto& c : cases) {
        AskFormLogic form = created_form();
        form.fill_components_list(IniFile::parse(c.file));
        EXPECT_EQ(form.memo_text(), c.memo) << c.name;
        EXPECT_FALSE(form.visible(AskControl::memo_details)) << c.name;
    }
}

TEST(ComponentsMemoText, HeaderThenOneBulletLinePerComponent) {
    const struct {
        std::vector<std::string_view> components;
        const char* text;
    } cases[] = {
        {{}, "Header:"},
        {{"a"}, "Header:\r\n- a"},
        {{"a", "b c", "Ж"}, "Header:\r\n- a\r\n- b c\r\n- Ж"},
    };
    for (const auto& c : cases) EXPECT_EQ(components_memo_text("Header:", c.components), c.text);
}

}  // namespace
}  // namespace qs

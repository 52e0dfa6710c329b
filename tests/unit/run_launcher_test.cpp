#include "launcher/run_launcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "dialogue/prompt_result.h"
#include "launcher/game_end_report.h"

namespace qs {
namespace {

constexpr DateTime kNow = 46371.5;  // 2026-12-15 12:00
constexpr DateTime kSecond = 1.0 / 86400;
constexpr ProcessHandle kGameHandle = 0x60;
constexpr ProcessHandle kUpdaterHandle = 0x70;
struct Look {
    bool f4 = false;
    bool left_ctrl = false;
    bool right_alt = false;  // with left Ctrl, what AltGr reports
};

// Scripted OS: records every call in order, answers from queues.
class FakeOs : public LauncherOs {
public:
    LauncherState state;
    std::uint32_t lang_id = 0x0409;
    BoxAnswer box_answer = BoxAnswer::yes;
    PromptResult prompt_answer = PromptResult::play;
    std::uint32_t game_error = 0;     // what CreateProcess reports for the game, 0: it starts
    std::uint32_t updater_error = 0;  // the same for the updater
    std::uint32_t shell_error = 0;    // what the shell start reports, 0: it starts
    // One entry per look while the game runs: the keys down then. The game ends (the wait
    // stops timing out) when the script runs out, or at the first look after a successful
    // terminate.
    std::deque<Look> looks;
    int terminate_failures = 0;
    ProcessEnd game_end{true, 0, 3600000};  // what the game's handle tells once it has ended
    std::map<std::uint32_t, std::string> status_texts;

    std::vector<std::string> calls;
    std::vector<ProcessHandle> published;  // apart from `calls`: it does not change the sequence
    std::size_t calls_before_publish = 0;

    LauncherState load_launcher_state() override { return state; }
    DateTime now() override { return kNow; }
    std::uint32_t system_language_id() override { return lang_id; }
    BoxAnswer show_error_box(const std::string& text, const std::string& caption) override {
        calls.push_back("box " + caption + " | " + text);
        return box_answer;
    }
    void show_failure_box(const std::string& text, const std::string& caption) override {
        calls.push_back("failure " + caption + " | " + text);
    }
    std::string error_text(std::uint32_t error, const std::string& program) override {
        return "reason " + std::to_string(error) + " for " + program;
    }
    std::string status_text(std::uint32_t status) override {
        calls.push_back("status " + std::to_string(status));
        return status_texts.count(status) != 0 ? status_texts.at(status) : "";
    }
    ProcessEnd process_end(ProcessHandle h) override {
        calls.push_back("end " + std::to_string(h));
        return h == kGameHandle ? game_end : ProcessEnd{};
    }
    PromptResult ask_update() override {
        calls.push_back("prompt");
        return prompt_answer;
    }
    StartResult start_process(const std::string& application, const std::string& command_line) override {
        calls.push_back("start " + application + " | " + command_line);
        return started(application, application == UPDATER_EXE ? updater_error : game_error);
    }
    StartResult start_elevated(const std::string& application, const std::string& parameters) override {
        calls.push_back("shell " + application + " | " + parameters);
        return started(application, shell_error);
    }
    void close_handle(ProcessHandle h) override { calls.push_back("close " + std::to_string(h)); }
    void publish_game(ProcessHandle h) override {
        published.push_back(h);
        calls_before_publish = calls.size();
    }
    bool wait_timed_out(ProcessHandle h, unsigned ms) override {
        calls.push_back("wait " + std::to_string(ms));
        if (h != kGameHandle || killed_ || looks.empty()) return false;
        current_ = looks.front();
        looks.pop_front();
        return true;
    }
    void terminate(ProcessHandle h, unsigned code) override {
        calls.push_back("terminate " + std::to_string(h) + " " + std::to_string(code));
        if (terminate_failures > 0) {
            --terminate_failures;
        } else {
            killed_ = true;
        }
    }
    bool key_down(int vk) override {
        calls.push_back("key " + std::to_string(vk));
        if (vk == VK_KILL_KEY) return current_.f4;
        if (vk == VK_KILL_MODIFIER) return current_.left_ctrl;
        return vk == VK_ALT_GR_PART && current_.right_alt;
    }

    std::vector<std::string> starts() const { return only("start"); }
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

private:
    static StartResult started(const std::string& application, std::uint32_t error) {
        if (error != 0) return {0, error};
        return {application == UPDATER_EXE ? kUpdaterHandle : kGameHandle, 0};
    }

    Look current_{};
    bool killed_ = false;
};

const std::string kStartGame = "start bin\\xrEngine.exe | xrEngine.exe -no_staging";
const std::string kStartFast = "start CheckUpdates.exe | CheckUpdates.exe fast";
const std::string kStartSilent = "start CheckUpdates.exe | CheckUpdates.exe silent";

struct DecisionCase {
    const char* name;
    bool valid;
    bool updates;
    BoxAnswer box_answer;
    PromptResult prompt_answer;
    DateTime last_check;
    std::vector<std::string> expected_starts;
    bool box_shown;
    bool prompt_shown;
};

class Decision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, StartsWhatTheStateAndTheAnswersCallFor) {
    const DecisionCase& c = GetParam();
    FakeOs os;
    os.state = {c.last_check, c.valid, c.updates};
    os.box_answer = c.box_answer;
    os.prompt_answer = c.prompt_answer;
    run_launcher(os);
    EXPECT_EQ(os.starts(), c.expected_starts);
    EXPECT_EQ(os.only("box").size(), c.box_shown ? 1u : 0u);
    EXPECT_EQ(os.only("prompt").size(), c.prompt_shown ? 1u : 0u);
    // A second start finds the game through what was published.
    const bool game_started = !c.expected_starts.empty() && c.expected_starts.front() == kStartGame;
    EXPECT_EQ(os.published, game_started ? std::vector<ProcessHandle>{kGameHandle} : std::vector<ProcessHandle>{});
}

const DateTime kRecent = kNow - 3600 * kSecond;
INSTANTIATE_TEST_SUITE_P(
    Table, Decision,
    ::testing::ValuesIn(std::vector<DecisionCase>{
        {"invalid_yes", false, false, BoxAnswer::yes, PromptResult::play, kRecent, {kStartFast}, true, false},
        {"invalid_no", false, false, BoxAnswer::no, PromptResult::play, kRecent, {}, true, false},
        {"invalid_ignores_pending_update", false, true, BoxAnswer::yes, PromptResult::play, kRecent, {kStartFast}, true, false},
        {"update_accepted", true, true, BoxAnswer::no, PromptResult::update, kRecent, {kStartFast}, false, true},
        {"update_declined_plays", true, true, BoxAnswer::no, PromptResult::play, kRecent, {kStartGame}, false, true},
        {"changelog_starts_nothing", true, true, BoxAnswer::no, PromptResult::changelog, kRecent, {}, false, true},
        {"aborted_starts_nothing", true, true, BoxAnswer::no, PromptResult::aborted, kRecent, {}, false, true},
        {"up_to_date_recent_check", true, false, BoxAnswer::no, PromptResult::play, kRecent, {kStartGame}, false, false},
        {"exactly_a_day", true, false, BoxAnswer::no, PromptResult::play, kNow - 86400 * kSecond, {kStartGame}, false, false},
        {"a_day_and_a_second", true, false, BoxAnswer::no, PromptResult::play, kNow - 86401 * kSecond, {kStartGame, kStartSilent}, false,
         false},
        {"day_and_a_half_in_future", true, false, BoxAnswer::no, PromptResult::play, kNow + 1.5, {kStartGame, kStartSilent}, false, false},
        {"two_days_ago_fallback", true, false, BoxAnswer::no, PromptResult::play, kNow - 2, {kStartGame, kStartSilent}, false, false},
        {"checked_before_1899", true, false, BoxAnswer::no, PromptResult::play, -700.25, {kStartGame, kStartSilent}, false, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// The player's own arguments follow -no_staging on every way the game starts, the shell's
// included, and never reach the updater.
TEST(RunLauncher, PlayersArgumentsReachOnlyTheGame) {
    const std::string args = "-nointro -ltx \"user 2.ltx\"";
    const std::string game = "start bin\\xrEngine.exe | xrEngine.exe -no_staging " + args;
    struct Case {
        const char* name;
        bool updates;
        PromptResult prompt_answer;
        std::uint32_t game_error;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"stale check", false, PromptResult::play, 0, {game, kStartSilent}},
        {"prompt: play", true, PromptResult::play, 0, {game}},
        {"prompt: update", true, PromptResult::update, 0, {kStartFast}},
        {"game needs elevation", false, PromptResult::play, ERROR_ELEVATION_REQUIRED_CODE,
         {game, "shell bin\\xrEngine.exe | -no_staging " + args, kStartSilent}},
    };
    for (const Case& c : cases) {
        FakeOs os;
        os.state = {kNow - 2, true, c.updates};
        os.prompt_answer = c.prompt_answer;
        os.game_error = c.game_error;
        run_launcher(os, args);
        std::vector<std::string> starts;
        for (const std::string& call : os.calls)
            if (call.rfind("start", 0) == 0 || call.rfind("shell", 0) == 0) starts.push_back(call);
        EXPECT_EQ(starts, c.expected) << c.name;
    }
}

TEST(RunLauncher, ErrorBoxSpeaksTheSystemLanguage) {
    FakeOs os;
    os.state.installation_valid = false;
    os.box_answer = BoxAnswer::no;
    os.lang_id = 0x0419;
    run_launcher(os);
    ASSERT_EQ(os.only("box").size(), 1u);
    EXPECT_EQ(os.only("box")[0],
              "box Ошибка! | Файлы мода рассогласованы, запуск невозможен без обновления. Желаете запустить "
              "обновление сейчас?");
    os = FakeOs{};
    os.state.installation_valid = false;
    os.box_answer = BoxAnswer::no;
    run_launcher(os);
    EXPECT_EQ(os.only("box")[0],
              "box Error! | Mod files in inconsistent state, update is required. Do you want to update now?");
}

TEST(RunLauncher, UpdaterHandlesCloseAtOnceAndTheGameIsWatchedThenClosed) {
    FakeOs os;
    os.state = {kNow - 3, true, false};
    os.looks = {{false, false}};
    EXPECT_EQ(run_launcher(os), 0);
    const std::vector<std::string> expected = {
        kStartGame, kStartSilent, "close 112", "wait 0", "key 115", "wait 1000", "end 96", "close 96",
    };
    EXPECT_EQ(os.calls, expected);
    // The game is published, and handed the right to take the foreground, once both have
    // started (the window system loads there, not before the updater's start) and before
    // the first look at the keys.
    EXPECT_EQ(os.calls_before_publish, 3u);
}

enum class Kind { game, fast, silent };

struct StartFailureCase {
    const char* name;
    Kind kind;
    std::uint32_t error;        // what CreateProcess reports for that start
    std::uint32_t shell_error;  // what the shell start reports when asked (740 only)
    int expected_exit;
    const char* expected_box;  // the program the box names; nullptr: no box
    bool expected_shell;
};

class StartFailure : public ::testing::TestWithParam<StartFailureCase> {};

TEST_P(StartFailure, BoxExitCodeAndShell) {
    const StartFailureCase& c = GetParam();
    FakeOs os;
    switch (c.kind) {
        case Kind::game: os.state = {kNow - 3600 * kSecond, true, false}; os.game_error = c.error; break;
        case Kind::fast: os.state = {kNow, false, false}; os.box_answer = BoxAnswer::yes; os.updater_error = c.error; break;
        case Kind::silent: os.state = {kNow - 3, true, false}; os.updater_error = c.error; break;
    }
    os.shell_error = c.shell_error;
    EXPECT_EQ(run_launcher(os), c.expected_exit);

    const auto boxes = os.only("failure");
    if (c.expected_box == nullptr) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("failure Error! | Could not start \"" + std::string(c.expected_box) + "\".", 0), 0u)
            << boxes[0];
        // Windows' reason, its %1 filled with the program that did not start.
        EXPECT_NE(boxes[0].find("reason " + std::to_string(c.expected_exit) + " for " + c.expected_box),
                  std::string::npos)
            << boxes[0];
        // Not found: the hint about the folder the launcher must be started in.
        EXPECT_EQ(boxes[0].find("\"Start in\" folder") != std::string::npos, c.error == 2 || c.error == 3);
    }
    const auto shell = os.only("shell");
    EXPECT_EQ(shell.size(), c.expected_shell ? 1u : 0u);
    if (c.expected_shell) {
        EXPECT_EQ(shell[0], c.kind == Kind::game ? "shell bin\\xrEngine.exe | -no_staging"
                                                 : "shell CheckUpdates.exe | fast");
    }
    // A game that did start, by either way, is watched; the silent check's failure never stops it.
    const bool game_runs = c.kind == Kind::silent || (c.kind == Kind::game && c.expected_exit == 0);
    EXPECT_EQ(os.only("wait").size(), game_runs ? 1u : 0u);
    EXPECT_EQ(os.published.size(), game_runs ? 1u : 0u);
}

constexpr const char* kGameProgram = "bin\\xrEngine.exe";
constexpr const char* kUpdaterProgram = "CheckUpdates.exe";

INSTANTIATE_TEST_SUITE_P(
    Table, StartFailure,
    ::testing::ValuesIn(std::vector<StartFailureCase>{
        {"game_not_found", Kind::game, 2, 0, 2, kGameProgram, false},
        {"game_path_not_found", Kind::game, 3, 0, 3, kGameProgram, false},
        {"game_access_denied", Kind::game, 5, 0, 5, kGameProgram, false},
        {"game_not_a_program", Kind::game, 193, 0, 193, kGameProgram, false},
        {"game_elevated", Kind::game, 740, 0, 0, nullptr, true},
        {"game_elevated_shell_fails", Kind::game, 740, 5, 5, kGameProgram, true},
        {"game_elevation_declined", Kind::game, 740, 1223, 1223, nullptr, true},
        {"fast_not_found", Kind::fast, 2, 0, 2, kUpdaterProgram, false},
        {"fast_path_not_found", Kind::fast, 3, 0, 3, kUpdaterProgram, false},
        {"fast_access_denied", Kind::fast, 5, 0, 5, kUpdaterProgram, false},
        {"fast_not_a_program", Kind::fast, 193, 0, 193, kUpdaterProgram, false},
        {"fast_elevated", Kind::fast, 740, 0, 0, nullptr, true},
        {"fast_elevated_shell_fails", Kind::fast, 740, 5, 5, kUpdaterProgram, true},
        {"fast_elevation_declined", Kind::fast, 740, 1223, 1223, nullptr, true},
        {"silent_not_found", Kind::silent, 2, 0, 0, nullptr, false},
        {"silent_path_not_found", Kind::silent, 3, 0, 0, nullptr, false},
        {"silent_access_denied", Kind::silent, 5, 0, 0, nullptr, false},
        {"silent_not_a_program", Kind::silent, 193, 0, 0, nullptr, false},
        {"silent_never_elevates", Kind::silent, 740, 0, 0, nullptr, false},
        {"silent_never_elevates_2", Kind::silent, 740, 5, 0, nullptr, false},
        {"silent_never_elevates_3", Kind::silent, 740, 1223, 0, nullptr, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// A start that Windows refused as untrusted: what blocked it and what the player can do, in
// the player's language, then Windows' own text; the code is the exit code.
TEST(BlockedStart, SaysWhatBlockedItAndWhatToDoInBothLanguages) {
    const struct {
        std::uint32_t error;
        const char* english;  // the start of the catalog's text
        const char* russian;
    } cases[] = {
        {4551, "Windows blocked it: Smart App Control, or an App Control policy, runs only files that it trusts",
         "Windows заблокировала запуск: интеллектуальное управление приложениями (Smart App Control)"},
        {225, "Windows' antivirus blocked it: it took the file for a threat.",
         "Антивирус Windows заблокировал запуск: он принял файл за угрозу."},
        {226, "Windows' antivirus removed the file as a threat.", "Антивирус Windows удалил файл как угрозу."},
        {1260, "A policy of this computer (AppLocker or a software restriction policy, set by its administrator) "
               "blocks it.",
         "Политика этого компьютера (AppLocker или политика ограниченного использования программ"},
    };
    for (const auto& c : cases) {
        for (const std::uint32_t lang : {0x0409u, 0x0419u}) {
            SCOPED_TRACE(std::to_string(c.error) + " in " + std::to_string(lang));
            FakeOs os;
            os.state = {kNow - 3600 * kSecond, true, false};
            os.game_error = c.error;
            os.lang_id = lang;
            EXPECT_EQ(run_launcher(os), static_cast<int>(c.error));
            const auto boxes = os.only("failure");
            ASSERT_EQ(boxes.size(), 1u);
            const std::string first = lang == 0x0419 ? "failure Ошибка! | Не удалось запустить «bin\\xrEngine.exe»."
                                                     : "failure Error! | Could not start \"bin\\xrEngine.exe\".";
            const std::string reason = std::string("\n\n") + (lang == 0x0419 ? c.russian : c.english);
            EXPECT_EQ(boxes[0].substr(0, first.size() + reason.size()), first + reason) << boxes[0];
            // Protection history, signed files, and Windows' own text below all of it.
            EXPECT_NE(boxes[0].find(lang == 0x0419 ? "подписанн" : "signed file"), std::string::npos) << boxes[0];
            const std::string windows = "\n\nreason " + std::to_string(c.error) + " for bin\\xrEngine.exe";
            EXPECT_EQ(boxes[0].substr(boxes[0].size() - windows.size()), windows) << boxes[0];
        }
    }
    // The background check that Windows refuses starts the game all the same and asks nothing.
    FakeOs os;
    os.state = {kNow - 3, true, false};
    os.updater_error = 4551;
    EXPECT_EQ(run_launcher(os), 0);
    EXPECT_TRUE(os.only("failure").empty());
    EXPECT_EQ(os.published.size(), 1u);
}

TEST(RunLauncher, MissingGameWithAStaleCheckStartsTheUpdaterFirstThenSaysSo) {
    FakeOs os;
    os.state = {kNow - 3, true, false};
    os.game_error = 2;
    os.lang_id = 0x0419;
    EXPECT_EQ(run_launcher(os), 2);
    const std::vector<std::string> expected = {
        kStartGame, kStartSilent, "close 112",
        "failure Ошибка! | Не удалось запустить «bin\\xrEngine.exe».\n\nreason 2 for bin\\xrEngine.exe\n\nЗапускайте лаунчер из корневой "
        "папки игры, в которой лежат CheckUpdates.exe и папка bin. Для ярлыка это папка в поле «Рабочая папка».",
    };
    EXPECT_EQ(os.calls, expected);
}

TEST(RunLauncher, UpdaterMissingAfterYesInThePromptIsReported) {
    FakeOs os;
    os.state = {kNow, true, true};
    os.prompt_answer = PromptResult::update;
    os.updater_error = 2;
    EXPECT_EQ(run_launcher(os), 2);
    ASSERT_EQ(os.only("failure").size(), 1u);
    EXPECT_EQ(os.only("failure")[0].rfind("failure Error! | Could not start \"CheckUpdates.exe\".\n\nreason 2 for CheckUpdates.exe\n\n", 0),
              0u);
}

TEST(RunLauncher, ConfigOpenErrorEscapesBeforeAnythingStarts) {
    struct LockedOs : FakeOs {
        LauncherState load_launcher_state() override { throw std::runtime_error("locked"); }
    } os;
    EXPECT_THROW(run_launcher(os), std::runtime_error);
    EXPECT_TRUE(os.calls.empty());
}

struct ChordCase {
    const char* name;
    std::deque<Look> looks;  // {F4, left Ctrl, right Alt} at each look
    int terminate_failures;
    int expected_terminates;
};

class Chord : public ::testing::TestWithParam<ChordCase> {};

TEST_P(Chord, KillsOnlyWhenHeldAtTwoLooksInARow) {
    const ChordCase& c = GetParam();
    FakeOs os;
    os.looks = c.looks;
    os.terminate_failures = c.terminate_failures;
    watch_game_process(os, kGameHandle);
    const auto terminates = os.only("terminate");
    EXPECT_EQ(terminates.size(), static_cast<std::size_t>(c.expected_terminates));
    for (const auto& t : terminates) EXPECT_EQ(t, "terminate 96 1013");
}

INSTANTIATE_TEST_SUITE_P(
    Looks, Chord,
    ::testing::ValuesIn(std::vector<ChordCase>{
        {"held_two_looks", {{true, true}, {true, true}}, 0, 1},
        {"held_one_look", {{true, true}}, 0, 0},
        {"released_between_looks", {{true, true}, {false, false}, {true, true}}, 0, 0},
        {"ctrl_released_between", {{true, true}, {true, false}, {true, true}}, 0, 0},
        {"f4_alone", {{true, false}, {true, false}, {true, false}}, 0, 0},
        {"ctrl_alone", {{false, true}, {false, true}, {false, true}}, 0, 0},
        {"held_long_kills_once", {{true, true}, {true, true}, {true, true}, {true, true}}, 0, 1},
        {"failed_terminate_retried", {{true, true}, {true, true}, {true, true}, {true, true}}, 2, 3},
        {"rearmed_after_release", {{true, true}, {false, false}, {true, true}, {true, true}}, 0, 1},
        // AltGr reads as left Ctrl and right Alt: AltGr+F4 is no chord, nor is it with left Ctrl.
        {"altgr_with_f4", {{true, true, true}, {true, true, true}, {true, true, true}}, 0, 0},
        {"altgr_let_go_between", {{true, true}, {true, true, true}, {true, true}}, 0, 0},
        {"altgr_then_the_chord", {{true, true, true}, {true, true}, {true, true}}, 0, 1},
        {"right_alt_without_f4", {{false, true, true}, {false, true, true}}, 0, 0},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WatchGame, FirstLookAtOnceLeftCtrlOnlyWhenF4IsDownThenWaitOnTheGame) {
    FakeOs os;
    os.looks = {{false, true}, {true, false}, {true, true}, {true, true}};
    watch_game_process(os, kGameHandle);
    // Between looks the watch waits on the game itself, so it ends as soon as the game does.
    const std::vector<std::string> expected = {
        "wait 0",    "key 115",                                              // F4 up: Ctrl not asked
        "wait 1000", "key 115", "key 162",                                   // Ctrl up: right Alt not asked
        "wait 1000", "key 115", "key 162", "key 165",                        // armed
        "wait 1000", "key 115", "key 162", "key 165", "terminate 96 1013",   // killed
        "wait 1000",                                                         // gone
    };
    EXPECT_EQ(os.calls, expected);
}

constexpr std::uint64_t kEarly = 300;
constexpr std::uint64_t kLate = 61000;
const char* const kDll = "\n\nA DLL that the game needs";
const char* const kNoReason = "";

struct GameEndCase {
    const char* name;
    std::uint32_t code;
    std::uint64_t lifetime_ms;
    bool killed_by_chord;
    const char* expected_reason;  // the start of the reason after the first line; nullptr: no box
};

class GameEnd : public ::testing::TestWithParam<GameEndCase> {};

TEST_P(GameEnd, ABoxOnlyForAnErrorCodeWithinAMinuteOfTheStart) {
    const GameEndCase& c = GetParam();
    FakeOs os;
    os.state = {kRecent, true, false};
    os.looks = c.killed_by_chord ? std::deque<Look>{{true, true}, {true, true}} : std::deque<Look>{{false, false}};
    os.game_end = {true, c.code, c.lifetime_ms};
    os.status_texts = {{0xC0000022, "{Access Denied}\r\nA process has requested access to an object."},
                       {0xC0000044, "{Not Enough Quota}\nNot enough virtual memory or paging file quota is available "
                                    "to complete the specified operation."},
                       {0xC0000142, "{DLL Initialization Failed}\r\nInitialization of the dynamic link library %hs "
                                    "failed."},
                       {0xC0000043, "{Sharing Violation}"},
                       {0xC000009A, "Insufficient system resources exist to complete the API."}};
    const int exit_code = run_launcher(os);

    const auto boxes = os.only("failure");
    if (c.expected_reason == nullptr) {
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_EQ(exit_code, 0);
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(exit_code, static_cast<int>(c.code));
    char code_text[16];
    std::snprintf(code_text, sizeof code_text, "0x%08X", static_cast<unsigned>(c.code));
    const std::string first_line = "failure Error! | The game (bin\\xrEngine.exe) ended right after it started, "
                                   "with the code " + std::string(code_text) + ".";
    EXPECT_EQ(boxes[0].substr(0, first_line.size()), first_line) << boxes[0];
    const std::string rest = boxes[0].substr(first_line.size());
    EXPECT_EQ(rest.substr(0, std::string(c.expected_reason).size()), c.expected_reason) << rest;
    // A Windows text that cannot be shown leaves the same box as no text at all.
    if (*c.expected_reason == '\0') {
        EXPECT_EQ(rest, "") << "the code alone";
    }
    EXPECT_EQ(rest.find('%'), std::string::npos) << rest;
    // Windows' text is asked for only where the catalog has no reason of its own.
    EXPECT_EQ(os.only("status").size(), has_catalog_reason(c.code) ? 0u : 1u);
}


INSTANTIATE_TEST_SUITE_P(
    Table, GameEnd,
    ::testing::ValuesIn(std::vector<GameEndCase>{
        {"dll_not_found", 0xC0000135, kEarly, false, kDll},
        {"entry_point_not_found", 0xC0000139, kEarly, false, kDll},
        {"bitness_mixed", 0xC000007B, kEarly, false, "\n\n32-bit and 64-bit files are mixed up"},
        {"illegal_instruction", 0xC000001D, kEarly, false, "\n\nThe processor lacks an instruction"},
        {"access_violation", 0xC0000005, kEarly, false, "\n\nThe game crashed. Check the mod's files"},
        {"stack_overrun", 0xC0000409, kEarly, false, "\n\nThe game stopped itself after a fault"},
        {"heap_corrupted", 0xC0000374, kEarly, false, "\n\nThe game stopped itself after a fault"},
        // Windows' text without the caption line in braces that most of ntdll's texts begin with.
        {"other_code_windows_text", 0xC0000022, kEarly, false, "\n\nA process has requested"},
        {"windows_text_caption_and_line_feed", 0xC0000044, kEarly, false, "\n\nNot enough virtual memory"},
        {"windows_text_caption_alone_code_alone", 0xC0000043, kEarly, false, kNoReason},
        {"windows_text_without_caption", 0xC000009A, kEarly, false, "\n\nInsufficient system resources"},
        {"windows_text_with_inserts_code_alone", 0xC0000142, kEarly, false, kNoReason},
        {"no_windows_text_code_alone", 0xC0000001, kEarly, false, kNoReason},
        {"highest_ntstatus_error", 0xCFFFFFFF, kEarly, false, kNoReason},
        // A game that dies at start from a C++ exception nobody caught: a crash too.
        {"unhandled_cpp_exception", 0xE06D7363, kEarly, false, "\n\nThe game crashed. Check the mod's files"},
        {"unhandled_cpp_exception_late", 0xE06D7363, kLate, false, nullptr},
        {"unhandled_cpp_exception_killed", 0xE06D7363, kEarly, true, nullptr},
        {"unhandled_clr_exception_keeps_the_rule", 0xE0434352, kEarly, false, nullptr},
        {"exactly_a_minute", 0xC0000135, 60000, false, kDll},
        {"after_a_minute", 0xC0000135, kLate, false, nullptr},
        {"long_after", 0xC0000005, 3600000, false, nullptr},
        {"control_c", 0xC000013A, kEarly, false, nullptr},
        {"normal_end", 0, kEarly, false, nullptr},
        {"ended_from_task_manager", 1, kEarly, false, nullptr},
        {"small_codes", 3, kEarly, false, nullptr},
        {"warning_status_is_no_error", 0x80000003, kEarly, false, nullptr},
        {"above_the_error_range", 0xD0000000, kEarly, false, nullptr},
        {"killed_by_the_chord", 1013, kEarly, true, nullptr},
        {"killed_by_the_chord_while_crashing", 0xC0000005, kEarly, true, nullptr},
        // A DLL that Smart App Control refused, as NTSTATUS and as HRESULT: Windows' text follows.
        {"blocked_by_smart_app_control", 0xC0E90002, kEarly, false,
         "\n\nWindows blocked a file that the game loads (a DLL): Smart App Control"},
        {"blocked_by_smart_app_control_hresult", 0x800711C7, kEarly, false,
         "\n\nWindows blocked a file that the game loads (a DLL): Smart App Control"},
        {"blocked_late_is_the_players_to_see", 0xC0E90002, kLate, false, nullptr},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameEnd, ABlockedDllInRussianWithWindowsTextBelow) {
    FakeOs os;
    os.state = {kRecent, true, false};
    os.lang_id = 0x0419;
    os.game_end = {true, 0xC0E90002, kEarly};
    os.status_texts = {{0xC0E90002, "Your organization used Device Guard to block this app."}};
    EXPECT_EQ(run_launcher(os), static_cast<int>(0xC0E90002));
    ASSERT_EQ(os.only("failure").size(), 1u);
    const std::string box = os.only("failure")[0];
    EXPECT_NE(box.find("с кодом 0xC0E90002.\n\nWindows заблокировала файл, который загружает игра (библиотеку DLL)"),
              std::string::npos) << box;
    EXPECT_NE(box.find("«Журнал защиты»"), std::string::npos) << box;
    EXPECT_EQ(box.substr(box.size() - 56), "\n\nYour organization used Device Guard to block this app.") << box;
}

TEST(GameEnd, RussianBoxAndAnEndTheHandleCannotTell) {
    FakeOs os;
    os.state = {kRecent, true, false};
    os.lang_id = 0x0419;
    os.game_end = {true, 0xC0000005, kEarly};
    EXPECT_EQ(run_launcher(os), static_cast<int>(0xC0000005));
    ASSERT_EQ(os.only("failure").size(), 1u);
    EXPECT_EQ(os.only("failure")[0],
              "failure Ошибка! | Игра (bin\\xrEngine.exe) завершилась сразу после запуска с кодом 0xC0000005.\n\n"
              "Игра аварийно завершилась. Проверьте файлы мода: переустановите или восстановите мод и удалите "
              "дополнения, установленные поверх него.");

    os = FakeOs{};
    os.state = {kRecent, true, false};
    os.game_end = {false, 0xC0000005, kEarly};  // e.g. a game started through the shell with no handle
    EXPECT_EQ(run_launcher(os), 0);
    EXPECT_TRUE(os.only("failure").empty());
}

}  // namespace
}  // namespace qs

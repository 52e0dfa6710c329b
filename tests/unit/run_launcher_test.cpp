#include "launcher/run_launcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <vector>

#include "dialogue/prompt_result.h"

namespace qs {
namespace {

constexpr DateTime kNow = 46371.5;  // 2026-12-15 12:00
constexpr DateTime kSecond = 1.0 / 86400;
constexpr ProcessHandle kGameHandle = 0x60;
constexpr ProcessHandle kUpdaterHandle = 0x70;

// Scripted OS: records every call in order, answers from queues.
class FakeOs : public LauncherOs {
public:
    LauncherState state;
    std::uint32_t lang_id = 0x0409;
    int box_answer = 6;
    int prompt_answer = PROMPT_PLAY;
    std::uint32_t game_error = 0;     // what CreateProcess reports for the game, 0: it starts
    std::uint32_t updater_error = 0;  // the same for the updater
    std::uint32_t shell_error = 0;    // what the shell start reports, 0: it starts
    // One entry per look while the game runs: {F4 down, left Ctrl down}. The game ends
    // (the wait stops timing out) when the script runs out, or at the first look after a
    // successful terminate.
    std::deque<std::pair<bool, bool>> looks;
    int terminate_failures = 0;

    std::vector<std::string> calls;
    std::vector<ProcessHandle> published;  // apart from `calls`: it does not change the sequence

    LauncherState load_launcher_state() override { return state; }
    DateTime now() override { return kNow; }
    std::uint32_t system_language_id() override { return lang_id; }
    int show_error_box(const std::string& text, const std::string& caption) override {
        calls.push_back("box " + caption + " | " + text);
        return box_answer;
    }
    void show_failure_box(const std::string& text, const std::string& caption) override {
        calls.push_back("failure " + caption + " | " + text);
    }
    std::string error_text(std::uint32_t error) override { return "reason " + std::to_string(error); }
    int ask_update() override {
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
    void publish_game(ProcessHandle h) override { published.push_back(h); }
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
        return vk == VK_KILL_KEY ? current_.first : vk == VK_KILL_MODIFIER ? current_.second : false;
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

    std::pair<bool, bool> current_{};
    bool killed_ = false;
};

const std::string kStartGame = "start bin\\xrEngine.exe | xrEngine.exe -no_staging";
const std::string kStartFast = "start CheckUpdates.exe | CheckUpdates.exe fast";
const std::string kStartSilent = "start CheckUpdates.exe | CheckUpdates.exe silent";

struct DecisionCase {
    const char* name;
    bool valid;
    bool updates;
    int box_answer;
    int prompt_answer;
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
        {"invalid_yes", false, false, 6, 0, kRecent, {kStartFast}, true, false},
        {"invalid_no", false, false, 7, 0, kRecent, {}, true, false},
        {"invalid_cancelled", false, false, 2, 0, kRecent, {}, true, false},
        {"invalid_ignores_pending_update", false, true, 6, 0, kRecent, {kStartFast}, true, false},
        {"update_accepted", true, true, 0, PROMPT_UPDATE, kRecent, {kStartFast}, false, true},
        {"update_declined_plays", true, true, 0, PROMPT_PLAY, kRecent, {kStartGame}, false, true},
        {"changelog_starts_nothing", true, true, 0, PROMPT_CHANGELOG, kRecent, {}, false, true},
        {"unknown_prompt_code", true, true, 0, 7, kRecent, {}, false, true},
        {"negative_prompt_code", true, true, 0, -1, kRecent, {}, false, true},
        {"up_to_date_recent_check", true, false, 0, 0, kRecent, {kStartGame}, false, false},
        {"exactly_a_day", true, false, 0, 0, kNow - 86400 * kSecond, {kStartGame}, false, false},
        {"a_day_and_a_second", true, false, 0, 0, kNow - 86401 * kSecond, {kStartGame, kStartSilent}, false,
         false},
        {"day_and_a_half_in_future", true, false, 0, 0, kNow + 1.5, {kStartGame, kStartSilent}, false, false},
        {"two_days_ago_fallback", true, false, 0, 0, kNow - 2, {kStartGame, kStartSilent}, false, false},
        {"checked_before_1899", true, false, 0, 0, -700.25, {kStartGame, kStartSilent}, false, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunLauncher, ErrorBoxSpeaksTheSystemLanguage) {
    FakeOs os;
    os.state.installation_valid = false;
    os.box_answer = 7;
    os.lang_id = 0x0419;
    run_launcher(os);
    ASSERT_EQ(os.only("box").size(), 1u);
    EXPECT_EQ(os.only("box")[0],
              "box Ошибка! | Файлы мода рассогласованы, запуск невозможен без обновления. Желаете запустить "
              "обновление сейчас?");
    os = FakeOs{};
    os.state.installation_valid = false;
    os.box_answer = 7;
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
        kStartGame, kStartSilent, "close 112", "wait 0", "key 115", "wait 1000", "close 96",
    };
    EXPECT_EQ(os.calls, expected);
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
        case Kind::fast: os.state = {kNow, false, false}; os.box_answer = 6; os.updater_error = c.error; break;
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
        EXPECT_NE(boxes[0].find("reason " + std::to_string(c.expected_exit)), std::string::npos) << boxes[0];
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

TEST(RunLauncher, MissingGameWithAStaleCheckStartsTheUpdaterFirstThenSaysSo) {
    FakeOs os;
    os.state = {kNow - 3, true, false};
    os.game_error = 2;
    os.lang_id = 0x0419;
    EXPECT_EQ(run_launcher(os), 2);
    const std::vector<std::string> expected = {
        kStartGame, kStartSilent, "close 112",
        "failure Ошибка! | Не удалось запустить «bin\\xrEngine.exe».\n\nreason 2\n\nЗапускайте лаунчер из корневой "
        "папки игры, в которой лежат CheckUpdates.exe и папка bin. Для ярлыка это папка в поле «Рабочая папка».",
    };
    EXPECT_EQ(os.calls, expected);
}

TEST(RunLauncher, UpdaterMissingAfterYesInThePromptIsReported) {
    FakeOs os;
    os.state = {kNow, true, true};
    os.prompt_answer = PROMPT_UPDATE;
    os.updater_error = 2;
    EXPECT_EQ(run_launcher(os), 2);
    ASSERT_EQ(os.only("failure").size(), 1u);
    EXPECT_EQ(os.only("failure")[0].rfind("failure Error! | Could not start \"CheckUpdates.exe\".\n\nreason 2\n\n", 0),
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
    std::deque<std::pair<bool, bool>> looks;  // {F4, left Ctrl} at each look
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
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WatchGame, FirstLookAtOnceLeftCtrlOnlyWhenF4IsDownThenWaitOnTheGame) {
    FakeOs os;
    os.looks = {{false, true}, {true, true}, {true, true}};
    watch_game_process(os, kGameHandle);
    // Between looks the watch waits on the game itself, so it ends as soon as the game does.
    const std::vector<std::string> expected = {
        "wait 0",    "key 115",                                   // F4 up: Ctrl not asked
        "wait 1000", "key 115", "key 162",                        // armed
        "wait 1000", "key 115", "key 162", "terminate 96 1013",   // killed
        "wait 1000",                                              // gone
    };
    EXPECT_EQ(os.calls, expected);
}

}  // namespace
}  // namespace qs

#pragma once
// What a start does with a state, without the OS: the question it asks, and the programs
// it starts once answered. The launch sequence runs it; --explain describes it.
#include <string>
#include <string_view>

#include "config/launcher_state.h"

#include "dialogue/prompt_result.h"

namespace qs {

inline constexpr const char* UPDATER_EXE = "CheckUpdates.exe";
inline constexpr const char* UPDATER_MODE_FAST = "fast";
inline constexpr const char* UPDATER_MODE_SILENT = "silent";
inline constexpr const char* GAME_DIR = "bin\\";
inline constexpr const char* GAME_EXE = "xrEngine.exe";
inline constexpr const char* GAME_ARGS = " -no_staging";  // the leading blank separates it from the name
inline constexpr std::int64_t CHECK_INTERVAL_SECONDS = 86400;

enum class Question { none, error_box, update_prompt };

// An inconsistent installation asks with the error box, a waiting update with the prompt.
Question question_for(const LauncherState& state);

// One program that a start runs, with what the launcher must know of it, so that nothing
// is read again from its command line.
struct ProgramStart {
    std::string program;       // the file, from the working directory: "bin\xrEngine.exe"
    std::string command_line;  // as the program gets it; empty: not started
    std::string parameters;    // what follows its own name: what the shell is handed
    bool asked_for = false;    // the player waits for it: a failed start is told, and it may ask for rights

    bool started() const { return !command_line.empty(); }
    friend bool operator==(const ProgramStart&, const ProgramStart&) = default;
};

struct LaunchCommands {
    ProgramStart game;     // run from the working directory, as bin\xrEngine.exe
    ProgramStart updater;

    friend bool operator==(const LaunchCommands&, const LaunchCommands&) = default;
};

// The error box's answer: any button but Yes, or the box closed, is No.
enum class BoxAnswer { yes, no };

// The player's answer to what a start asked; only the one to the question asked is read.
struct Answer {
    BoxAnswer box = BoxAnswer::no;
    PromptResult prompt = PromptResult::play;
};

// The command lines once the question is answered; `answer` is not looked at when nothing
// was asked. `now` decides whether a background check is due. The player's
// `game_arguments` (see game_arguments() in command_line.h) follow GAME_ARGS, after one
// blank; the updater never gets them.
LaunchCommands commands_for(const LauncherState& state, Answer answer, DateTime now,
                            std::string_view game_arguments = {});

}  // namespace qs

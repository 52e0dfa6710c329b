#include "launcher/win/command_line_options_win.h"

#include <algorithm>
#include <string>

#include <windows.h>

#include "config/update_configuration.h"
#include "launcher/command_line.h"
#include "launcher/explain_report.h"
#include "launcher/win/trust_facts_win.h"
#include "platform/config_file.h"
#include "platform/product_identity.h"
#include "platform/win/regional_settings_win.h"
#include "platform/win/console_output.h"
#include "platform/win/current_directory.h"
#include "platform/win/local_time.h"
#include "platform/win/text_win.h"
#include "platform/win/text_window.h"

namespace qs::win {
namespace {

// The file as a normal start reads it, and what became of the reading.
ConfigRead read_config() {
    ConfigRead read;
    try {
        read.bytes = read_config_bytes(CONFIG_FILE_NAME);
    } catch (const ConfigOpenError& e) {
        read.status = ConfigRead::Status::cannot_open;
        read.error_code = e.code();
        read.error_text = e.what();
        return read;
    }
    const DWORD attributes = GetFileAttributesA(CONFIG_FILE_NAME);
    read.status = attributes == INVALID_FILE_ATTRIBUTES        ? ConfigRead::Status::missing
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ConfigRead::Status::folder
                                                                 : ConfigRead::Status::read;
    return read;
}

std::string user_locale_name() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    return GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? narrow(name) : std::string();
}

// "QUILLSTONE Mod Launcher 0.0.0.0": the product's name and its file version, as the
// executable's own version record gives them.
std::string version_text() {
    const ProductIdentity& id = product_identity();
    return id.product_name + " " + id.version + "\n";
}

// ---- Where the text goes ----------------------------------------------------------------

// Where the text went: written, nowhere to write it, or a write that failed with a code.
struct Output {
    bool has_output = false;
    DWORD error = 0;
};

// The standard output when the process has one: a file or pipe it was redirected to, or
// the console it was typed in. A GUI program typed in a console is handed none, so it
// borrows its parent's console.
Output write_standard_output(const std::string& text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) {
        return {true, write_text(out, text)};
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return {};
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        FreeConsole();
        return {true, error != 0 ? error : static_cast<DWORD>(ERROR_INVALID_HANDLE)};
    }
    // The shell has not waited for a GUI program and has shown its prompt: start below it.
    DWORD error = write_text(console, "\n");
    if (error == 0) error = write_text(console, text);
    CloseHandle(console);
    FreeConsole();
    return {true, error};
}

// The text on the standard output, or in a window when there is none. A script that reads
// the output and has gone away (a closed pipe) gets the write's error code at once, never
// a window that nobody would close. 0, or the write's error code.
DWORD show(const std::string& option, const std::string& text) {
    const Output output = write_standard_output(text);
    if (!output.has_output) show_text_window(product_identity().product_name + " " + option, text);
    return output.error;
}

}  // namespace

std::optional<int> run_command_line_option(const OwnCommandLine& command_line) {
    const CommandLineOption option = option_of(command_line.text, command_line.own_path);
    const std::uint32_t lang_id = GetSystemDefaultLangID();
    switch (option) {
        case CommandLineOption::none: return std::nullopt;
        case CommandLineOption::help: return static_cast<int>(show("--help", options_help(lang_id, product_identity().product_name, command_line.own_path)));
        case CommandLineOption::version: return static_cast<int>(show("--version", version_text()));
        case CommandLineOption::explain: break;
    }
    ExplainInput in;
    in.folder = narrow(current_directory());
    in.file = read_config();
    in.settings = read_user_regional_settings();
    in.locale_name = user_locale_name();
    in.now = local_now();
    in.lang_id = lang_id;
    in.product_name = product_identity().product_name;
    in.changelog_url = product_identity().changelog_url;
    in.game_arguments = game_arguments(command_line.text, command_line.own_path);
    in.trust = read_trust_facts(command_line.own_path, lang_id);
    if (const DWORD failed_write = show("--explain", explain_report(in))) return static_cast<int>(failed_write);
    return static_cast<int>(explain_exit_code(in.file));
}

}  // namespace qs::win

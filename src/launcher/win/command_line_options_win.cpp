#include "launcher/win/command_line_options_win.h"

#include <algorithm>
#include <string>

#include <windows.h>

#include "config/update_configuration.h"
#include "launcher/command_line.h"
#include "launcher/explain_report.h"
#include "platform/config_file.h"
#include "dates/regional_settings.h"
#include "platform/win/current_directory.h"
#include "platform/win/local_time.h"
#include "platform/win/text_win.h"
#include "platform/win/text_window.h"

namespace qs::win {
namespace {

constexpr char kTitle[] = "QUILLSTONE Mod Launcher";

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

// ---- The version record ----------------------------------------------------------------

// One node of a version resource: length, value length, type, key, then the value and the
// children, each on a 32-bit boundary from the start of the resource.
struct VersionNode {
    const BYTE* start;
    WORD length, value_length, type;
    std::wstring_view key;
    const BYTE* value;
    const BYTE* children;
};

const BYTE* align4(const BYTE* base, const BYTE* p) { return base + ((p - base + 3) & ~std::ptrdiff_t{3}); }

bool read_node(const BYTE* base, const BYTE* p, const BYTE* end, VersionNode& node) {
    if (end - p < 6) return false;
    const auto* words = reinterpret_cast<const WORD*>(p);
    node.start = p;
    node.length = words[0];
    node.value_length = words[1];
    node.type = words[2];
    if (node.length < 6 || node.length > end - p) return false;
    const auto* key = reinterpret_cast<const wchar_t*>(p + 6);
    const auto* node_end = reinterpret_cast<const wchar_t*>(p + node.length);
    std::size_t n = 0;
    while (key + n < node_end && key[n] != 0) ++n;
    node.key = {key, n};
    node.value = align4(base, reinterpret_cast<const BYTE*>(key + n + 1));
    const std::size_t value_bytes = node.type == 1 ? node.value_length * 2u : node.value_length;
    node.children = align4(base, node.value + value_bytes);
    return true;
}

// The text value of the first string named `key` anywhere under `p`..`end`.
std::wstring find_version_string(const BYTE* base, const BYTE* p, const BYTE* end, std::wstring_view key) {
    VersionNode node{};
    while (p < end && read_node(base, p, end, node)) {
        const BYTE* node_end = node.start + node.length;
        if (node.key == key && node.type == 1 && node.value_length > 0) {
            std::wstring value(reinterpret_cast<const wchar_t*>(node.value), node.value_length);
            if (!value.empty() && value.back() == L'\0') value.pop_back();
            return value;
        }
        if (node.children < node_end) {
            std::wstring found = find_version_string(base, node.children, node_end, key);
            if (!found.empty()) return found;
        }
        p = align4(base, node_end);
    }
    return {};
}

// "QUILLSTONE Mod Launcher 0.0.0.0": the product's name and its file version, as the
// executable's own version record gives them.
std::string version_text() {
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16));  // RT_VERSION
    const HGLOBAL loaded = found != nullptr ? LoadResource(self, found) : nullptr;
    const auto* base = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (base == nullptr) return kTitle;
    const BYTE* end = base + SizeofResource(self, found);
    const std::wstring name = find_version_string(base, base, end, L"ProductName");
    const std::wstring version = find_version_string(base, base, end, L"FileVersion");
    return narrow(name.empty() ? widen(kTitle) : name) + " " + narrow(version) + "\n";
}

// ---- Where the text goes ----------------------------------------------------------------

// Older consoles refuse a single WriteConsoleW of more than about 8 KiB.
constexpr std::size_t kConsolePiece = 4096;  // UTF-16 units: 8 KiB

// 0 when the whole text was written, else the write's Windows error code.
DWORD write_to(HANDLE out, const std::string& text) {
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {  // a console shows Unicode text, whatever its code page
        const std::wstring wide = widen(crlf);
        for (std::size_t at = 0; at < wide.size();) {
            std::size_t n = std::min(kConsolePiece, wide.size() - at);
            if (n < wide.size() - at && IS_HIGH_SURROGATE(wide[at + n - 1])) --n;  // keep a pair together
            DWORD written = 0;
            if (!WriteConsoleW(out, wide.data() + at, static_cast<DWORD>(n), &written, nullptr) || written == 0) {
                return GetLastError() != 0 ? GetLastError() : static_cast<DWORD>(ERROR_WRITE_FAULT);
            }
            at += written;
        }
        return 0;
    }
    for (std::size_t at = 0; at < crlf.size();) {
        DWORD written = 0;
        const auto n = static_cast<DWORD>(std::min<std::size_t>(crlf.size() - at, 1u << 20));
        if (!WriteFile(out, crlf.data() + at, n, &written, nullptr) || written == 0) {
            return GetLastError() != 0 ? GetLastError() : static_cast<DWORD>(ERROR_WRITE_FAULT);
        }
        at += written;
    }
    return 0;
}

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
        return {true, write_to(out, text)};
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
    const DWORD error = write_to(console, "\n" + text);
    CloseHandle(console);
    FreeConsole();
    return {true, error};
}

// The text on the standard output, or in a window when there is none. A script that reads
// the output and has gone away (a closed pipe) gets the write's error code at once, never
// a window that nobody would close. 0, or the write's error code.
DWORD show(const std::string& option, const std::string& text) {
    const Output output = write_standard_output(text);
    if (!output.has_output) show_text_window(std::string(kTitle) + " " + option, text);
    return output.error;
}

}  // namespace

std::optional<int> run_command_line_option() {
    const CommandLineOption option = option_of(narrow(GetCommandLineW()));
    const std::uint32_t lang_id = GetSystemDefaultLangID();
    switch (option) {
        case CommandLineOption::none: return std::nullopt;
        case CommandLineOption::help: return static_cast<int>(show("--help", options_help(lang_id)));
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
    if (const DWORD failed_write = show("--explain", explain_report(in))) return static_cast<int>(failed_write);
    return static_cast<int>(explain_exit_code(in.file));
}

}  // namespace qs::win

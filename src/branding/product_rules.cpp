#include "branding/product_rules.h"

#include "text/utf8_text.h"

namespace qs {
namespace {

// The characters that show as nothing: blanks of every script, the zero-width ones, fillers
// and the invisible marks (the configure step's list in cmake/product_settings.cmake is the
// same). A name of only these would show as an empty one.
bool shows_as_nothing(char32_t c) {
    return c == U' ' || c == 0xA0 || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
           c == 0x1680 || c == 0x17B4 || c == 0x17B5 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x2800 || c == 0x3000 ||
           c == 0x3164 || c == 0xFEFF || c == 0xFFA0;
}

bool shows_nothing(std::string_view value) {
    for (std::size_t i = 0; i < value.size();)
        if (!shows_as_nothing(next_code_point(value, i))) return false;
    return true;
}

// The version record's lengths are 16-bit: the product name stands there three times and
// the company once, so each gets an eighth of 64 KiB, in UTF-8 bytes (never fewer UTF-16
// units than bytes).
constexpr std::size_t kNameBytes = 8000;
// A string-table entry's length is 16-bit.
constexpr std::size_t kAddressBytes = 65535;

bool is_control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 1 && u <= 31) || u == 127;
}

bool holds(std::string_view value, std::string_view any_of) { return value.find_first_of(any_of) != std::string_view::npos; }

std::string replaced(std::string_view value, char from, std::string_view to) {
    std::string out;
    for (const char c : value) {
        if (c == from) out += to;
        else out += c;
    }
    return out;
}

// A value that holds &, ? or a blank, quoted wherever it is suggested: a Command Prompt takes
// & as the end of a command.
std::string quoted(std::string value) {
    return value.find_first_of("&? ") == std::string::npos ? value : "\"" + value + "\"";
}

// As the configure step pairs quotes: each "..." becomes “...”, a quote left over ”.
std::string typographic_quotes(std::string_view value) {
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = value.find('"', at);
        const std::size_t close = open == std::string_view::npos ? open : value.find('"', open + 1);
        if (close == std::string_view::npos) break;
        out.append(value.substr(at, open - at)).append("“").append(value.substr(open + 1, close - open - 1)).append("”");
        at = close + 1;
    }
    return out + replaced(value.substr(at), '"', "”");
}

std::optional<std::string> name_refusal(std::string_view value, std::string_view spelled) {
    const auto with = [&](std::string_view why, const std::string& better) {
        return std::string(why) + std::string(spelled) + "\"" + better + "\"";
    };
    if (shows_nothing(value)) return "it must not be empty.";
    if (value.size() > kNameBytes)
        return "it may be at most " + std::to_string(kNameBytes) + " bytes long (in UTF-8), as the version record holds it.";
    for (const char c : value)
        if (is_control(c)) return "it may not hold tabs, line breaks or other control characters.";
    if (holds(value, "'")) return with("write the typographic apostrophe instead: ", replaced(value, '\'', "’"));
    if (holds(value, "\"")) return with("write typographic quotes instead: ", typographic_quotes(value));
    if (holds(value, "&")) return with("write \"and\" instead of &: ", replaced(value, '&', "and"));
    if (holds(value, "\\<>")) {
        std::string better;
        for (const char c : value)
            if (c != '\\' && c != '<' && c != '>') better += c;
        return with("backslashes, < and > cannot be written there: ", better);
    }
    return std::nullopt;
}

std::optional<std::string> url_refusal(std::string_view value, std::string_view spelled) {
    if (value.size() > kAddressBytes)
        return "it may be at most " + std::to_string(kAddressBytes) + " characters long, as a string-table entry holds it.";
    const std::size_t host = value.starts_with("https://") ? 8 : value.starts_with("http://") ? 7 : 0;
    if (host == 0 || host >= value.size() || value[host] == '/' || value[host] == ' ')
        return "write a web address starting with https:// (or http://), e.g. " + std::string(spelled) +
               "https://example.org/changes.html";
    for (const char c : value)
        if (c == ' ' || is_control(c))
            return "write blanks as %20 and leave out control characters: " + std::string(spelled) +
                   quoted(replaced(value, ' ', "%20"));
    if (holds(value, "\"\\<>")) return "write \" as %22, \\ as %5C, < as %3C and > as %3E";
    for (const char c : value)
        if (c < '!' || c > '~')
            return "write letters beyond ASCII percent-encoded, as a browser's address bar copies them (e.g. %D0%B8 for и)";
    return std::nullopt;
}

}  // namespace

std::optional<std::array<std::uint16_t, 4>> version_numbers(std::string_view value) {
    std::array<std::uint16_t, 4> numbers{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0 && (at >= value.size() || value[at++] != '.')) return std::nullopt;
        const std::size_t start = at;
        std::uint32_t n = 0;
        for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at)
            n = n > 65535 ? n : n * 10 + static_cast<std::uint32_t>(value[at] - '0');  // past 65535 stays past
        if (at == start || n > 65535) return std::nullopt;
        numbers[i] = static_cast<std::uint16_t>(n);
    }
    if (at != value.size()) return std::nullopt;
    return numbers;
}

std::string version_text(const std::array<std::uint16_t, 4>& n) {
    return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." + std::to_string(n[3]);
}

std::optional<std::string> setting_refusal(ProductSetting setting, std::string_view value, std::string_view spelled) {
    switch (setting) {
        case ProductSetting::product_name:
        case ProductSetting::company_name: return name_refusal(value, spelled);
        case ProductSetting::changelog_url: return url_refusal(value, spelled);
        case ProductSetting::file_version: break;
    }
    // Four numbers first, then their range, as the configure step checks them.
    bool shape = true;
    std::size_t dots = 0, digits = 0;
    for (const char c : value) {
        if (c == '.') {
            shape = shape && digits > 0;
            ++dots;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            shape = false;
        }
    }
    if (!shape || dots != 3 || digits == 0)
        return "write four numbers separated by full stops, e.g. " + std::string(spelled) + "1.4.0.0";
    if (!version_numbers(value)) return "each number must be at most 65535, e.g. " + std::string(spelled) + "1.4.0.0";
    return std::nullopt;
}

}  // namespace qs

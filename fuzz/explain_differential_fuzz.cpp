// --explain and a normal start agree, for any bytes, regional settings and clock: the values,
// the 24-hour verdict, the component lines and the decision the report states are those that
// launcher_state_from, component_lines and commands_for give. A disagreement is a crash.
// The input: a byte choosing the regional settings (drawn from the input when its low bit is
// set), "now", then the file's bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "dialogue/message_catalog.h"
#include "dialogue/prompt_result.h"
#include "fuzz_budget.h"
#include "launcher/explain_report.h"
#include "launcher/launch_decision.h"
#include "platform/product_identity.h"
#include "text/utf8_text.h"

namespace {

constexpr std::uint32_t kEnglish = 0x0409;

[[noreturn]] void disagree(const char* what, const std::string& report) {
    std::fprintf(stderr, "==qs_fuzz== the report disagrees with a normal start: %s\n%s\n", what, report.c_str());
    std::abort();
}

std::vector<std::string> lines_of(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(report.substr(start, end - start));
    return lines;
}

// Index of the first line at or after `from` that starts with `prefix`, or the line count.
std::size_t find_line(const std::vector<std::string>& lines, std::string_view prefix, std::size_t from = 0) {
    while (from < lines.size() && !std::string_view(lines[from]).starts_with(prefix)) ++from;
    return from;
}

// Whether `expected` stand in `lines` one right after another.
bool has_run(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i + expected.size() <= lines.size(); ++i) {
        std::size_t k = 0;
        while (k < expected.size() && lines[i + k] == expected[k]) ++k;
        if (k == expected.size()) return true;
    }
    return false;
}

std::string iso(qs::DateTime value) {
    std::string text = qs::to_iso_text(qs::decode_date_time(value));
    if (text.ends_with(".000")) text.resize(text.size() - 4);
    return text;
}

std::string visible(std::string_view text) {
    std::string out;
    qs::append_visible(out, text);
    return out;
}

// The lines that tell what one answer starts, from `label` on.
std::vector<std::string> answer_lines(const std::string& label, const qs::LaunchCommands& c, int indent) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    std::vector<std::string> out;
    if (!label.empty()) out.push_back(pad.substr(2) + label);
    if (c.game.started())
        out.push_back(pad + "starts " + qs::GAME_DIR + qs::GAME_EXE + " with the command line \"" + c.game.command_line +
                      "\"");
    if (c.updater.started())
        out.push_back(pad + "starts " + qs::UPDATER_EXE + " with the command line \"" + c.updater.command_line + "\"");
    if (!c.game.started() && !c.updater.started()) out.push_back(pad + "starts nothing");
    return out;
}

void check_values(const std::vector<std::string>& lines, const qs::LauncherState& state, const std::string& report) {
    const std::size_t valid = find_line(lines, "    -> installation valid: ");
    if (valid == lines.size() || lines[valid] != std::string("    -> installation valid: ") + (state.installation_valid ? "yes" : "no"))
        disagree("installation valid", report);
    const std::size_t updates = find_line(lines, "    -> update waiting: ", valid);
    if (updates == lines.size() || lines[updates] != std::string("    -> update waiting: ") + (state.updates_present ? "yes" : "no"))
        disagree("update waiting", report);
    // The last check's line comes next: read, or not understood and taken as two days before now.
    std::size_t date = updates + 1;
    while (date < lines.size() && !lines[date].starts_with("    date-time ") && !lines[date].starts_with("    not understood: "))
        ++date;
    if (date == lines.size()) disagree("no line for the last check", report);
    const std::string when = iso(state.last_update_check);
    const bool read = lines[date].starts_with("    date-time " + when + ", matched by ");
    const bool fallback = lines[date].starts_with("    not understood: ") && lines[date].ends_with(": " + when);
    if (!read && !fallback) disagree("the last check", report);
}

void check_rule(const std::vector<std::string>& lines, const qs::LauncherState& state, qs::DateTime now,
                const std::string& report) {
    const std::int64_t seconds = qs::seconds_between(now, state.last_update_check);
    const std::size_t rule = find_line(lines, "The 24-hour rule");
    if (rule + 2 >= lines.size()) disagree("no 24-hour rule", report);
    const std::string age = lines[rule + 1];
    if (!age.starts_with(state.last_update_check > now ? "  The last check is " : "  The last check was ") ||
        age.find("(" + std::to_string(seconds) + " s)") == std::string::npos)
        disagree("the age of the last check", report);
    const bool due = seconds > qs::CHECK_INTERVAL_SECONDS;
    if (lines[rule + 2] != (due ? "  More than 86400 s: a background check is due."
                                : "  Not more than 86400 s: no background check is due."))
        disagree("the 24-hour verdict", report);
}

void check_components(const std::vector<std::string>& lines, const qs::IniFile& ini, const std::string& report) {
    const std::vector<std::string_view> listed = qs::component_lines(ini);
    if (listed.empty()) {
        if (find_line(lines, "  The prompt would list no component lines.") == lines.size() &&
            find_line(lines, "  The section is absent: no component lines.") == lines.size())
            disagree("component lines where the prompt lists none", report);
        return;
    }
    std::vector<std::string> expected{"  The prompt would list:"};
    for (const std::string_view line : listed) expected.push_back("    - " + visible(line));
    if (!has_run(lines, expected)) disagree("the component lines", report);
}

void check_decision(const std::vector<std::string>& lines, const qs::LauncherState& state, qs::DateTime now,
                    const std::string& report) {
    const auto run = [&](const std::string& label, qs::Answer answer, int indent) {
        if (!has_run(lines, answer_lines(label, qs::commands_for(state, answer, now), indent)))
            disagree(label.c_str(), report);
    };
    const auto asks = [&](const char* dialog, qs::Message key) {
        const std::string line = std::string("  It shows the ") + dialog + " \"" + qs::localized_text(key, kEnglish) + "\". Then:";
        if (find_line(lines, line) == lines.size()) disagree(dialog, report);
    };
    switch (qs::question_for(state)) {
        case qs::Question::none:
            run("It asks nothing and:", {}, 2);
            break;
        case qs::Question::error_box:
            asks("error box", qs::Message::err_inconsistent);
            run("Yes:", {.box = qs::BoxAnswer::yes}, 3);
            run("No, Esc or closing the box:", {.box = qs::BoxAnswer::no}, 3);
            break;
        case qs::Question::update_prompt:
            asks("update prompt", qs::Message::info_updatefound);
            run("Yes:", {.prompt = qs::PromptResult::update}, 3);
            run("No, or closing the prompt with Alt+F4:", {.prompt = qs::PromptResult::play}, 3);
            // No address is given, so the report names the built-in one.
            run("Change log (opens " + qs::built_in_product_identity().changelog_url + " in the browser):",
                {.prompt = qs::PromptResult::changelog}, 3);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const qs::RegionalSettings fixed[] = {
        {"M/d/yyyy", "h:mm:ss tt", "/", ":", ".", "AM", "PM"},
        {"dd.MM.yyyy", "H:mm:ss", ".", ":", ",", "", ""},
        {"yyyy. MM. dd.", "tt h:mm:ss", ". ", ":", ".", "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"},
    };
    FuzzedDataProvider input(data, size);
    qs::ExplainInput in;
    const std::uint8_t choice = input.ConsumeIntegral<std::uint8_t>();
    if ((choice & 1) != 0) {
        for (std::string* field : {&in.settings.short_date_pattern, &in.settings.long_time_pattern,
                                   &in.settings.date_separator, &in.settings.time_separator,
                                   &in.settings.decimal_separator, &in.settings.am_designator,
                                   &in.settings.pm_designator}) {
            *field = input.ConsumeRandomLengthString(16);
        }
    } else {
        in.settings = fixed[(choice >> 1) % std::size(fixed)];
    }
    // Any day of years 1..9999 (-693593..2958465 days since 1899-12-30), any time of day.
    in.now = input.ConsumeIntegralInRange<std::int32_t>(-693593, 2958465) + input.ConsumeProbability<double>();
    in.folder = "C:\\Games\\Quillstone";
    in.file.status = qs::ConfigRead::Status::read;
    in.file.bytes = input.ConsumeRemainingBytesAsString();
    in.locale_name = "en-US";
    in.lang_id = kEnglish;

    std::string report;
    qs_fuzz::within_budget(in.file.bytes.size(), [&] { report = qs::explain_report(in); }, qs_fuzz::kReportFloorMs);

    // What a normal start reads and does, through its own calls.
    const qs::IniFile ini = qs::IniFile::parse(in.file.bytes);
    const qs::LauncherState state = qs::launcher_state_from(ini, in.settings, in.now);
    const std::vector<std::string> lines = lines_of(report);
    check_values(lines, state, report);
    check_rule(lines, state, in.now, report);
    check_components(lines, ini, report);
    check_decision(lines, state, in.now, report);
    return 0;
}

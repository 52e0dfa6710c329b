#pragma once
// --explain: what a normal start would read and do, and why, as text for a person.
// A pure function of what the start would see: the file's bytes (or why there are none),
// the regional settings, the clock and the system language.
#include <cstdint>
#include <optional>
#include <string>

#include "dates/date_time.h"
#include "dates/regional_settings.h"
#include "launcher/trust_facts.h"

namespace qs {

struct ConfigRead {
    enum class Status { read, missing, folder, cannot_open };
    Status status = Status::missing;
    std::string bytes;           // read: the whole file
    std::uint32_t error_code = 0;  // cannot_open: the system's error code
    std::string error_text;      // cannot_open: the error a normal start shows
};

struct ExplainInput {
    std::string folder;       // the working directory, where the file is looked up
    ConfigRead file;
    RegionalSettings settings;
    std::string locale_name;  // e.g. "ru-RU"
    DateTime now = 0;
    std::uint32_t lang_id = 0;  // the system language: Russian texts for 0x0419, else English
    std::string product_name;    // the report's title names it; empty: the built-in name
    std::string changelog_url;   // what the prompt's Change log button opens; empty: the built-in one
    std::string game_arguments;  // the player's own, appended to the game's command line
    std::optional<TrustFacts> trust;  // none: the report leaves signatures out
};

// UTF-8 lines, each ending in "\n".
std::string explain_report(const ExplainInput& input);

// 0, or the system's error code when the file cannot be opened.
std::uint32_t explain_exit_code(const ConfigRead& file);

}  // namespace qs

#pragma once
// The launcher's few options. A store or a shortcut may pass arguments of its own: those
// are ignored and the launcher starts as usual.
#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

enum class CommandLineOption { none, explain, help, version };

// The first option among the arguments of a whole command line as Windows hands it over,
// the program's own name first (quoted or not). Options match in any letter case:
// --explain or /explain, --help or /?, --version.
CommandLineOption option_of(std::string_view command_line);

// The list of options for --help, UTF-8, in the language of `lang_id`.
std::string options_help(std::uint32_t lang_id);

}  // namespace qs

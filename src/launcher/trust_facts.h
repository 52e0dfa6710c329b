#pragma once
// What --explain tells of how Windows would judge the programs a start runs: their
// signatures and the state of Smart App Control, as the OS reported them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

struct FileTrust {
    enum class Kind { missing, not_signed, signed_file, unreadable };
    std::string name;  // as the report names it, e.g. "bin\xrEngine.exe"
    Kind kind = Kind::missing;
    std::string signer;         // signed_file: the signing certificate's name; empty when it has none
    std::uint32_t code = 0;     // signed_file: 0 when the signature verifies, else why not; unreadable: the error
    std::string reason;         // the system's text for a non-zero `code`
};

struct TrustFacts {
    enum class SmartAppControl { off, on, evaluation, other, absent, unreadable };
    SmartAppControl smart_app_control = SmartAppControl::absent;
    std::uint32_t policy_code = 0;  // the value read, or for unreadable the Windows error
    std::string wine_version;       // non-empty: running under Wine
    enum File { launcher, game, updater };
    std::array<FileTrust, 3> files;  // indexed by File
};

// Whether an executable's first bytes (its headers) give it a certificate table, where an
// embedded signature lives: false only for a PE file that surely has none, so that such a
// file needs no verification; anything else is left to the verification to judge.
bool may_hold_signature(std::string_view headers);

}  // namespace qs

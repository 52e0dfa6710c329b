#pragma once
#include <cstdint>
#include <string>

#include "launcher/trust_facts.h"

namespace qs::win {

// The signatures of the launcher (`own_path`, WTF-8), bin\xrEngine.exe and CheckUpdates.exe
// in the working directory, and Smart App Control's state, read offline. Texts in the
// language of `lang_id`.
TrustFacts read_trust_facts(const std::string& own_path, std::uint32_t lang_id);

}  // namespace qs::win

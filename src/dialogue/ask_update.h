#pragma once

namespace qs {

// Shows the update prompt modally and returns PROMPT_UPDATE, PROMPT_PLAY or PROMPT_CHANGELOG.
int ask_update();

}  // namespace qs

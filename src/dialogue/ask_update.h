#pragma once

namespace qs {

// Shows the update prompt modally and returns PROMPT_UPDATE, PROMPT_PLAY, PROMPT_CHANGELOG or
// PROMPT_ABORTED.
int ask_update();

}  // namespace qs

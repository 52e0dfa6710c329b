#pragma once
#include "dialogue/prompt_result.h"

namespace qs {

// Shows the update prompt modally and returns what the player chose.
PromptResult ask_update();

}  // namespace qs

#pragma once
#include <string>

#include "dialogue/message_catalog.h"

namespace qs {

// localized_text, asking Windows for the system language on every call.
std::string get_localized_text(Message message);

}  // namespace qs

#include "dialogue/win/localized_text_win.h"

#include <windows.h>

#include "dialogue/message_catalog.h"

namespace qs {

// The system language is asked on every call, never cached.
std::string get_localized_text(Message message) {
    return localized_text(message, GetSystemDefaultLangID());
}

}  // namespace qs

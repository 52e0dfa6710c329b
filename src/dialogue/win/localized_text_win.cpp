#include "dialogue/win/localized_text_win.h"

#include <windows.h>

#include "dialogue/message_catalog.h"

namespace qs {

// The system language is asked on every call, never cached.
std::string get_localized_text(std::string_view key) {
    return localized_text(key, GetSystemDefaultLangID());
}

}  // namespace qs

#include "launcher/win/own_command_line_win.h"

#include <windows.h>

#include "platform/win/module_path.h"
#include "platform/win/text_win.h"

namespace qs::win {

OwnCommandLine own_command_line() { return {narrow_exact(GetCommandLineW()), narrow_exact(own_module_path())}; }

}  // namespace qs::win

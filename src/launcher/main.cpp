// quillstone_updater.exe: started by the player instead of the game.
#include <windows.h>

#include "launcher/command_line.h"
#include "launcher/run_launcher.h"
#include "platform/config_file.h"
#include "platform/win/dialogs_and_shell.h"
#include "launcher/win/launcher_os_win.h"
#include "launcher/win/command_line_options_win.h"
#include "launcher/win/second_start_win.h"
#include "launcher/win/dll_loading.h"
#include "launcher/win/own_command_line_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qs::win::load_libraries_from_system32_only();  // before anything can load a library
    const qs::win::OwnCommandLine command_line = qs::win::own_command_line();
    if (const auto handled = qs::win::run_command_line_option(command_line)) return *handled;  // --explain, --help, --version
    // One launcher per game folder; the options above neither need nor take the claim.
    qs::win::FolderClaim claim(qs::win::LAUNCHER_CLAIM_NAME);
    if (!claim.ours()) {
        qs::win::bring_back_first_launcher(claim);
        return 0;
    }
    qs::win::WindowsLauncherOs os(&claim);
    try {
        // Everything on the command line that is not the launcher's own goes to the game.
        return qs::run_launcher(os, qs::game_arguments(command_line.text, command_line.own_path));
    } catch (const qs::ConfigOpenError& e) {
        // The configuration file is there but cannot be read: nothing has been started.
        // OK (or Esc) ends with 217, Abort with 0, as any unhandled error would.
        claim.announce();
        return qs::win::show_uncaught_error(e.what()) == qs::win::UncaughtAnswer::abort ? 0 : 217;
    }
}

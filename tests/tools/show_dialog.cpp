// show_dialog prompt|error|uncaught [text]: shows one of the launcher's dialogs on its own
// and prints what it answered, so the dialogs can be driven without the whole launcher.
//   prompt    the update prompt (reads update_configuration.ini from the working
//             directory); prints the result code: 0 update, 1 play, 2 change log
//   error     the Yes/No error box; prints 6 (Yes), 7 (No) or 2 (cancelled)
//   uncaught  the uncaught-error report; prints "ok" or "abort"
// First it prints which of the dialogs' libraries were mapped before any dialog
// ("gui-before: comctl32=no ole32=no shell32=no"); the dialogs must load them themselves.
#include <windows.h>

#include <cstdio>
#include <string>

#include "dialogue/ask_update.h"
#include "dialogue/message_catalog.h"
#include "dialogue/win/localized_text_win.h"
#include "platform/win/dialogs_and_shell.h"

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    std::printf("gui-before:");
    for (const wchar_t* library : {L"comctl32", L"ole32", L"shell32"}) {
        std::printf(" %ls=%s", library, GetModuleHandleW(library) != nullptr ? "yes" : "no");
    }
    std::printf("\n");
    std::fflush(stdout);

    if (what == "prompt") {
        std::printf("%d\n", qs::ask_update());
        return 0;
    }
    if (what == "error") {
        const std::string text = argc > 2 ? argv[2] : qs::get_localized_text(qs::Message::err_inconsistent);
        std::printf("%d\n", qs::win::show_error_box(text, qs::get_localized_text(qs::Message::err_caption)));
        return 0;
    }
    if (what == "uncaught") {
        const std::string text = argc > 2 ? argv[2] : "Unable to open file \"update_configuration.ini\"";
        std::printf("%s\n", qs::win::show_uncaught_error(text) == qs::win::UncaughtAnswer::abort ? "abort" : "ok");
        return 0;
    }
    std::fprintf(stderr, "usage: show_dialog prompt|error|uncaught [text]\n");
    return 2;
}

/*
 * Handles the command line first and starts the terminal only when a screen run is asked for.
 */
#include "app/main_loop.h"
#include "cli/cli.h"
#include "console/console.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#include <clocale>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    cli_request request = cli_main(argc, argv);
    if (!request.run_screen)
        return request.status;
    set_bell(!request.no_bell);
    // The locale gives the character set only: numbers keep "." as decimal point.
    std::setlocale(LC_CTYPE, "");
    const char* reason = nullptr;
    if (!terminal_start(&reason)) {
        std::fprintf(stderr, "%s\n", reason);
        return 1;
    }
    screen_reset();
    bool quit = true;
    try {
        kelmovix_main();
    } catch (const session_ended&) {
        // Caught here so that terminal_stop still runs; the exit status becomes 1.
        quit = false;
    }
    terminal_stop();
    // Raised only after the terminal is stopped, since the signal may end the process at this
    // point.
    if (int signal_number = terminal_end_signal())
        std::raise(signal_number);
    return quit ? 0 : 1;
}

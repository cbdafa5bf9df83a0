/*
 * Starts the terminal, runs the program on it and turns its end into the exit status: 0 after a
 * normal return, 1 when the start fails or session_ended is thrown.
 */
#include "app/main_loop.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#include <clocale>
#include <csignal>
#include <cstdio>

int main()
{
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
        quit = false;
    }
    // Comes before the raise, which may end the process.
    terminal_stop();
    if (int signal_number = terminal_end_signal())
        std::raise(signal_number);
    return quit ? 0 : 1;
}

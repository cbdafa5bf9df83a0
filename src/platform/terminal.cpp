#include "platform/terminal.h"

#include "platform/backend.h"
#include "platform/posix_file.h"
#include "platform/terminal_draw.h"
#include "platform/terminal_input.h"
#include "platform/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// term.h names each terminfo capability by a macro; `bell` would rename the backend's field.
#undef bell

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace {

SCREEN* term_screen = nullptr;

void terminal_bell()
{
    beep();
}

// The file may have been this very terminal (/dev/tty, /dev/stdout): its bytes are on
// the screen now, so the next show repaints every cell.
bool terminal_file_close()
{
    bool closed = posix_file_close();
    clearok(curscr, TRUE);
    return closed;
}

const console_backend terminal_backend = {
    .bell = terminal_bell,
    .poll_keys = terminal_input_poll_keys,
    .wait_for_key = terminal_input_wait_for_key,
    .delay = terminal_input_delay,
    .file_open = posix_file_open,
    .file_write_byte = posix_file_write_byte,
    .file_close = terminal_file_close,
};

char reason_text[200];

const char* reason_with_term(const char* format, const char* term)
{
    std::snprintf(reason_text, sizeof reason_text, format, term);
    return reason_text;
}

// Looks the terminal up without curses writing anything, and keeps what a crash needs.
bool terminal_usable(const char* term, const char** reason)
{
    int status = 0;
    if (term == nullptr || *term == '\0') {
        *reason = "kelmovix: TERM is not set, so the terminal type is unknown";
        return false;
    }
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        *reason = reason_with_term("kelmovix: unknown terminal type '%s'", term);
        return false;
    }
    bool addressable = terminal_draw_has_string("cup");
    if (addressable)
        terminal_signals_keep_exit_sequence();
    del_curterm(cur_term);
    if (!addressable) {
        *reason = reason_with_term("kelmovix: terminal type '%s' cannot move the cursor", term);
        return false;
    }
    return true;
}

} // namespace

bool terminal_start(const char** reason)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        *reason = "kelmovix: standard input and output must be a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!terminal_usable(term, reason))
        return false;
    if (!terminal_signals_install()) {
        *reason = "kelmovix: cannot make a pipe for the signals";
        return false;
    }
    term_screen = newterm(term, stdout, stdin);
    if (term_screen == nullptr) {
        terminal_signals_restore();
        *reason = reason_with_term("kelmovix: cannot start terminal type '%s'", term);
        return false;
    }
    if (std::getenv("ESCDELAY") == nullptr)
        set_escdelay(25);
    // raw: Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q arrive as bytes, so nothing freezes the screen.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    curs_set(1);
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    terminal_draw_setup(utf8);
    terminal_input_reset(utf8, get_escdelay());
    use_backend(&terminal_backend);
    return true;
}

void terminal_stop()
{
    // The last screen stays in sight only where there is no alternate screen to leave.
    if (terminal_signals_ended() == 0 && !terminal_draw_has_string("rmcup"))
        terminal_draw_show();
    endwin();
    delscreen(term_screen);
    term_screen = nullptr;
    terminal_signals_restore();
}

int terminal_end_signal()
{
    return terminal_signals_ended();
}

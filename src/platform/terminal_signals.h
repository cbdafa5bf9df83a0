// The terminal backend's signals: those that end the session (SIGINT, SIGTERM,
// SIGHUP), those after which the process dies once the terminal is given back
// (crashes and every other signal whose default ends it), and SIGPIPE and SIGXFSZ,
// which are ignored so that the writes they stand for fail instead.
#pragma once

#include <csignal>

// Keeps the exit strings of the terminal type set up now (curses' cur_term), which a
// dying process writes to give the terminal back.
void terminal_signals_keep_exit_sequence();
// Keeps the terminal's modes and takes the signals over; false if it cannot.
bool terminal_signals_install();
void terminal_signals_restore();

// The signal that ended the session, or 0.
int terminal_signals_ended();
// Ends the session as that signal would, as Ctrl-C typed in raw mode does.
void terminal_signals_end(int signal_number);

// Readable once an end signal has come; sleeps for input watch it.
int terminal_signals_wake_fd();
// The signal mask to sleep with: it lets SIGWINCH through, which is held elsewhere.
const sigset_t* terminal_signals_sleep_mask();

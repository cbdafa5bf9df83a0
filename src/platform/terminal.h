// The backend for people: the emulated screen drawn on a real terminal through curses.
#pragma once

// Takes over the terminal on standard input and output. False, with a one-line
// reason, when there is no terminal or it cannot address the cursor; nothing has
// been written to standard output then.
bool terminal_start(const char** reason);
// Shows the last screen, then gives the terminal back exactly as it was found.
void terminal_stop();
// The signal that ended the session (SIGINT for Ctrl-C), or 0.
int terminal_end_signal();

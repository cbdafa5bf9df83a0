#include "platform/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t end_signal = 0;
// An end signal also writes a byte here, so that a sleep for input it comes just
// before still wakes at once.
int signal_pipe[2] = {-1, -1};
// The signal mask the program was started with. SIGWINCH is held but while the
// session sleeps for input, so that a resize cannot slip in just before the sleep.
sigset_t waiting_mask;
// What a crash handler needs to give the terminal back, prepared while it is safe.
termios shell_modes;
char exit_sequence[256];
std::size_t exit_sequence_len = 0;

const int end_signals[] = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default ends the process: crashes, and those nobody here
// expects. The terminal is given back before the process dies of it.
const int fatal_signals[] = {
    SIGSEGV,
    SIGABRT,
    SIGBUS,
    SIGFPE,
    SIGQUIT,
    SIGILL,
    SIGTRAP,
    SIGSYS,
    SIGUSR1,
    SIGUSR2,
    SIGALRM,
    SIGVTALRM,
    SIGPROF,
    SIGXCPU,
    SIGPOLL,
    SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Ignored so that a write to a pipe with no reader, or past the file size limit,
// fails with EPIPE or EFBIG and the save can say so.
const int ignored_signals[] = {SIGPIPE, SIGXFSZ};

void on_end_signal(int signal_number)
{
    end_signal = signal_number;
    ssize_t ignored = write(signal_pipe[1], "!", 1);
    (void)ignored;
}

// Only async-signal-safe calls: put the modes and the normal screen back, then die of the signal.
void on_fatal_signal(int signal_number)
{
    if (exit_sequence_len > 0) {
        ssize_t ignored = write(STDOUT_FILENO, exit_sequence, exit_sequence_len);
        (void)ignored;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Appends a terminfo string without its padding marks ("$<5>"), which only tputs understands.
void append_exit_string(const char* capability)
{
    const char* text = tigetstr(capability);
    if (text == nullptr || text == reinterpret_cast<const char*>(-1))
        return;
    for (const char* p = text; *p && exit_sequence_len < sizeof exit_sequence; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        exit_sequence[exit_sequence_len++] = *p;
    }
}

void set_handler(int signal_number, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: an end signal must break a call that blocks, such as a save's wait for a pipe.
    action.sa_flags = 0;
    sigaction(signal_number, &action, nullptr);
}

// Sets what happens on each signal the session takes over.
void set_all_handlers(void (*end_handler)(int), void (*fatal_handler)(int), void (*ignore)(int))
{
    for (int s : end_signals)
        set_handler(s, end_handler);
    for (int s : fatal_signals)
        set_handler(s, fatal_handler);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        set_handler(s, fatal_handler);
    for (int s : ignored_signals)
        set_handler(s, ignore);
}

} // namespace

// The end signals stay deliverable at all times, so that they can break any call
// that blocks, a save to a slow device too.
bool terminal_signals_install()
{
    end_signal = 0;
    tcgetattr(STDIN_FILENO, &shell_modes);
    if (pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    set_all_handlers(on_end_signal, on_fatal_signal, SIG_IGN);
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &waiting_mask);
    return true;
}

void terminal_signals_restore()
{
    set_all_handlers(SIG_DFL, SIG_DFL, SIG_DFL);
    sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
    close(signal_pipe[0]);
    close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
}

void terminal_signals_keep_exit_sequence()
{
    exit_sequence_len = 0;
    append_exit_string("sgr0");
    append_exit_string("cnorm");
    append_exit_string("rmcup");
    append_exit_string("rmkx");
}

int terminal_signals_ended()
{
    return end_signal;
}

void terminal_signals_end(int signal_number)
{
    end_signal = signal_number;
}

int terminal_signals_wake_fd()
{
    return signal_pipe[0];
}

const sigset_t* terminal_signals_sleep_mask()
{
    return &waiting_mask;
}

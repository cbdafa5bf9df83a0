#include "platform/terminal_input.h"

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/terminal_draw.h"
#include "platform/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr unsigned char ctrl_c = 3;
constexpr unsigned char ctrl_z = 26;

bool utf8_input = false;
int escape_ms = 25;
// The notice a key typed while it showed has rung the bell for.
int notice_rung_for = 0;
// Wake-ups for input that brought none in a row; the terminal is gone if they go on.
int empty_wakeups = 0;
constexpr int empty_wakeups_for_hangup = 20;

// Ctrl-Z: give the terminal back, stop the whole job as a shell expects, and on resume draw anew.
void suspend()
{
    endwin();
    struct sigaction stop_action {
    }, previous{};
    stop_action.sa_handler = SIG_DFL;
    sigemptyset(&stop_action.sa_mask);
    sigaction(SIGTSTP, &stop_action, &previous);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &previous, nullptr);
    terminal_draw_whole();
}

void take_function_key(int key)
{
    if (keys_pending())
        keys_timeout();
    switch (key) {
    case KEY_ENTER: key_queue_push(13); return;
    case KEY_BACKSPACE: key_queue_push(8); return;
    case KEY_HOME:
    case KEY_A1: keys_put_extended(scan_home); return;
    case KEY_END:
    case KEY_C1: keys_put_extended(scan_end); return;
    case KEY_UP: keys_put_extended(scan_up); return;
    case KEY_DOWN: keys_put_extended(scan_down); return;
    case KEY_LEFT: keys_put_extended(scan_left); return;
    case KEY_RIGHT: keys_put_extended(scan_right); return;
    case KEY_PPAGE:
    case KEY_A3: keys_put_extended(scan_pgup); return;
    case KEY_NPAGE:
    case KEY_C3: keys_put_extended(scan_pgdn); return;
    case KEY_IC: keys_put_extended(scan_ins); return;
    case KEY_DC: keys_put_extended(scan_del); return;
    case KEY_BTAB: keys_put_extended(scan_shift_tab); return;
    default: break;
    }
    // Every other key curses knows is modified or has no PC key: the unknown key.
    if (key >= KEY_F(1) && key <= KEY_F(10))
        keys_put_extended(static_cast<unsigned char>(scan_f1 + (key - KEY_F(1))));
    else if (key == KEY_F(11))
        keys_put_extended(scan_f11);
    else if (key == KEY_F(12))
        keys_put_extended(scan_f12);
    else
        keys_put_extended(scan_unknown);
}

// A key typed while the program cannot be seen must not act on it; the first of
// each time the notice shows rings the bell.
void discard_hidden_key()
{
    keys_reset(utf8_input);
    if (notice_rung_for != terminal_draw_notice_number())
        beep();
    notice_rung_for = terminal_draw_notice_number();
}

void take_input(int input)
{
    if (input == KEY_RESIZE)
        terminal_draw_whole();
    else if (input == ctrl_c)
        terminal_signals_end(SIGINT);
    else if (terminal_draw_notice_number() != 0)
        discard_hidden_key();
    else if (input >= KEY_MIN)
        take_function_key(input);
    else if (input == ctrl_z)
        suspend();
    else
        keys_feed(static_cast<unsigned char>(input));
}

void end_if_signalled()
{
    if (terminal_signals_ended() != 0)
        throw session_ended{};
}

long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Takes everything curses has read or can read now, without waiting; how many inputs.
int take_waiting_input()
{
    wtimeout(stdscr, 0);
    int taken = 0;
    for (;;) {
        errno = 0;
        int input = wgetch(stdscr);
        if (input == ERR)
            break;
        ++taken;
        take_input(input);
        end_if_signalled();
    }
    end_if_signalled();
    if (errno == EIO)
        throw session_ended{};
    return taken;
}

enum class woken { time_out, input, signal };

// Sleeps until input, a signal or `timeout_ms` (-1: no limit), whichever comes first.
woken sleep_for_input(int timeout_ms)
{
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals_wake_fd(), POLLIN, 0}};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int ready = ppoll(watched, 2, timeout_ms < 0 ? nullptr : &limit, terminal_signals_sleep_mask());
    if (ready < 0 || watched[1].revents != 0)
        return woken::signal;
    if (ready == 0)
        return woken::time_out;
    if (!(watched[0].revents & POLLIN))
        throw session_ended{}; // the terminal hung up, whether SIGHUP came or not
    return woken::input;
}

// One wait of at most `timeout_ms` (-1: no limit) for input; a lone Escape or a
// partial sequence is settled when the escape time passes without a byte.
void wait_for_input(int timeout_ms)
{
    woken why = sleep_for_input(timeout_ms);
    if (why == woken::time_out) {
        if (keys_pending())
            keys_timeout();
        return;
    }
    int taken = take_waiting_input();
    if (why == woken::input && taken == 0 && ++empty_wakeups >= empty_wakeups_for_hangup)
        throw session_ended{};
    if (taken > 0)
        empty_wakeups = 0;
}

} // namespace

void terminal_input_reset(bool utf8, int escape_time_ms)
{
    utf8_input = utf8;
    escape_ms = escape_time_ms;
    empty_wakeups = 0;
    notice_rung_for = 0;
    keys_reset(utf8);
    key_queue_clear();
}

void terminal_input_poll_keys()
{
    take_waiting_input();
    while (keys_pending())
        wait_for_input(escape_ms);
}

void terminal_input_wait_for_key()
{
    terminal_draw_show();
    while (key_queue_empty() || keys_pending())
        wait_for_input(keys_pending() ? escape_ms : -1);
}

void terminal_input_delay(int ms)
{
    terminal_draw_show();
    long long deadline = now_ms() + ms;
    for (long long left = ms; left > 0; left = deadline - now_ms())
        wait_for_input(keys_pending() && escape_ms < left ? escape_ms : static_cast<int>(left));
}

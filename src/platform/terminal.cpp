#include "platform/terminal.h"

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/posix_file.h"
#include "platform/screen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr unsigned char ctrl_c = 3;
constexpr unsigned char ctrl_z = 26;

SCREEN* term_screen = nullptr;
bool utf8_glyphs = false;
bool colours = false;
bool sixteen_colours = false;
bool can_blink = false;
bool line_drawing_drawn[128];
// What curses was last handed, and whether its copy must be drawn anew whole.
screen_type last_shown;
bool all_cells_stale = true;
// While the notice of a too small terminal shows, keys are thrown away; the first rings.
bool notice_showing = false;
bool notice_bell_rung = false;
int escape_ms = 25;

volatile sig_atomic_t end_signal = 0;
// An end signal also writes a byte here, so that a sleep for input it comes just
// before still wakes at once.
int signal_pipe[2] = {-1, -1};
// The signal mask the program was started with; SIGWINCH is let through only while
// the session sleeps for input, for the same reason.
sigset_t waiting_mask;
// Wake-ups for input that brought none in a row; the terminal is gone if they go on.
int empty_wakeups = 0;
constexpr int empty_wakeups_for_hangup = 20;

// What a crash handler needs to give the terminal back, prepared while it is safe.
termios shell_modes;
char exit_sequence[256];
std::size_t exit_sequence_len = 0;

const int end_signals[] = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default ends the process: crashes, and those nobody here
// expects. The terminal is given back before the process dies of it.
const int fatal_signals[] = {
    SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,    SIGQUIT, SIGILL,  SIGTRAP,   SIGSYS,
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL,   SIGPWR,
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

void set_handler(int signal_number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal must break the input wait so its flag is seen.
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

// The end signals stay deliverable at all times, so that they can break any call
// that blocks, a save to a slow device too.
bool install_signal_handlers()
{
    if (pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    set_all_handlers(on_end_signal, on_fatal_signal, SIG_IGN);
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &waiting_mask);
    return true;
}

void restore_signal_handlers()
{
    set_all_handlers(SIG_DFL, SIG_DFL, SIG_DFL);
    sigprocmask(SIG_SETMASK, &waiting_mask, nullptr);
    close(signal_pipe[0]);
    close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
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

bool has_string_capability(const char* capability)
{
    const char* text = tigetstr(capability);
    return text != nullptr && text != reinterpret_cast<const char*>(-1);
}

// Pair numbers arranged so that grey on black, the normal attribute, is pair 0.
short pair_of(int fg, int bg)
{
    return static_cast<short>((fg ^ 7) * 8 + bg);
}

void setup_colours()
{
    colours = false;
    const char* no_color = std::getenv("NO_COLOR");
    if ((no_color && *no_color) || !has_colors() || start_color() != OK)
        return;
    sixteen_colours = COLORS >= 16 && COLOR_PAIRS >= 128;
    if (!sixteen_colours && (COLORS < 8 || COLOR_PAIRS < 64))
        return;
    colours = true;
    // Grey on black, the normal attribute, is the terminal's own colours in pair 0:
    // explicit colours there would make curses send them again after every reset.
    use_default_colors();
    int foregrounds = sixteen_colours ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            if (pair_of(fg, bg) != 0)
                init_pair(pair_of(fg, bg), static_cast<short>(fg), static_cast<short>(bg));
}

// Which letters of the line-drawing set the terminal draws (its acsc pairs). Curses
// marks its own ASCII fallbacks as line drawing too, so it cannot tell.
void find_line_drawing()
{
    std::memset(line_drawing_drawn, 0, sizeof line_drawing_drawn);
    const char* pairs = tigetstr("acsc");
    if (!has_string_capability("smacs") || pairs == nullptr || pairs == reinterpret_cast<const char*>(-1))
        return;
    for (std::size_t i = 0; pairs[i] && pairs[i + 1]; i += 2)
        line_drawing_drawn[static_cast<unsigned char>(pairs[i]) & 0x7F] = true;
}

// A glyph through the terminal's line-drawing set where it has one; its ASCII stand-in otherwise.
void choose_narrow_glyph(unsigned char ch, wchar_t& glyph, attr_t& attrs)
{
    unsigned char letter = cp437_line_drawing_letter(ch);
    if (letter != 0 && line_drawing_drawn[letter]) {
        glyph = static_cast<wchar_t>(NCURSES_ACS(letter) & A_CHARTEXT);
        attrs |= A_ALTCHARSET;
        return;
    }
    glyph = cp437_ascii[ch];
}

void draw_cell(int row, int col, const scrn_char& cell)
{
    cell_look look = colours ? colour_look(cell.attr, sixteen_colours, can_blink) : mono_look(cell.attr, can_blink);
    attr_t attrs = A_NORMAL;
    if (look.bold)
        attrs |= A_BOLD;
    if (look.blink)
        attrs |= A_BLINK;
    if (look.underline)
        attrs |= A_UNDERLINE;
    if (look.reverse)
        attrs |= A_REVERSE;
    wchar_t glyph[2] = {L' ', L'\0'};
    if (look.invisible)
        glyph[0] = L' ';
    else if (utf8_glyphs)
        glyph[0] = static_cast<wchar_t>(cp437_unicode[cell.ch]);
    else
        choose_narrow_glyph(cell.ch, glyph[0], attrs);
    short pair = colours ? pair_of(look.fg, look.bg) : 0;
    // Black on grey, reverse video, is normal text reversed: 4 bytes where a pair takes 10.
    if (colours && pair == pair_of(0, 7)) {
        attrs |= A_REVERSE;
        pair = 0;
    }
    cchar_t drawn;
    setcchar(&drawn, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &drawn);
}

// The notice, broken between words to the terminal's width.
void show_size_notice()
{
    static const char notice[] = "KELMOVIX needs a terminal of at least 80 columns and 25 rows.";
    werase(stdscr);
    const char* line = notice;
    for (int row = 0; row < LINES && *line; ++row) {
        int length = static_cast<int>(std::strlen(line));
        if (length > COLS) {
            length = COLS;
            for (int cut = COLS; cut > 0; --cut)
                if (line[cut] == ' ') {
                    length = cut;
                    break;
                }
        }
        mvwaddnstr(stdscr, row, 0, line, length);
        line += length;
        while (*line == ' ')
            ++line;
    }
    wrefresh(stdscr);
}

bool too_small()
{
    return LINES < screen_rows || COLS < screen_cols;
}

// Hands curses only the cells that changed since the last show: it would compare
// all 2,000 again, at several times the cost of a key.
void terminal_show()
{
    if (too_small()) {
        if (!notice_showing)
            notice_bell_rung = false;
        notice_showing = true;
        show_size_notice();
        all_cells_stale = true;
        return;
    }
    notice_showing = false;
    const screen_type& cells = video_page_memory(0);
    for (int row = 0; row < screen_rows; ++row)
        for (int col = 0; col < screen_cols; ++col) {
            const scrn_char& cell = cells[row][col];
            scrn_char& shown = last_shown[row][col];
            if (all_cells_stale || cell.ch != shown.ch || cell.attr != shown.attr) {
                draw_cell(row, col, cell);
                shown = cell;
            }
        }
    all_cells_stale = false;
    wmove(stdscr, screen_cursor_row() - 1, screen_cursor_col() - 1);
    wrefresh(stdscr);
}

void redraw_whole()
{
    werase(stdscr);
    all_cells_stale = true;
    clearok(curscr, TRUE);
    terminal_show();
}

// Ctrl-Z: give the terminal back, stop the whole job as a shell expects, and on resume draw anew.
void suspend()
{
    endwin();
    struct sigaction stop_action {}, previous {};
    stop_action.sa_handler = SIG_DFL;
    sigemptyset(&stop_action.sa_mask);
    sigaction(SIGTSTP, &stop_action, &previous);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &previous, nullptr);
    redraw_whole();
}

void take_function_key(int key)
{
    if (keys_pending())
        keys_timeout();
    switch (key) {
    case KEY_ENTER: key_queue_push(13); return;
    case KEY_BACKSPACE: key_queue_push(8); return;
    case KEY_HOME: case KEY_A1: keys_put_extended(scan_home); return;
    case KEY_END: case KEY_C1: keys_put_extended(scan_end); return;
    case KEY_UP: keys_put_extended(scan_up); return;
    case KEY_DOWN: keys_put_extended(scan_down); return;
    case KEY_LEFT: keys_put_extended(scan_left); return;
    case KEY_RIGHT: keys_put_extended(scan_right); return;
    case KEY_PPAGE: case KEY_A3: keys_put_extended(scan_pgup); return;
    case KEY_NPAGE: case KEY_C3: keys_put_extended(scan_pgdn); return;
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

// A key typed while the program cannot be seen must not act on it.
void discard_hidden_key()
{
    keys_reset(utf8_glyphs);
    if (!notice_bell_rung)
        beep();
    notice_bell_rung = true;
}

void take_input(int input)
{
    if (input == KEY_RESIZE)
        redraw_whole();
    else if (input == ctrl_c)
        end_signal = SIGINT;
    else if (notice_showing)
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
    if (end_signal != 0)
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
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int ready = ppoll(watched, 2, timeout_ms < 0 ? nullptr : &limit, &waiting_mask);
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

void terminal_bell()
{
    beep();
}

void terminal_poll_keys()
{
    take_waiting_input();
    while (keys_pending())
        wait_for_input(escape_ms);
}

void terminal_wait_for_key()
{
    terminal_show();
    while (key_queue_empty() || keys_pending())
        wait_for_input(keys_pending() ? escape_ms : -1);
}

void terminal_delay(int ms)
{
    terminal_show();
    long long deadline = now_ms() + ms;
    for (long long left = ms; left > 0; left = deadline - now_ms())
        wait_for_input(keys_pending() && escape_ms < left ? escape_ms : static_cast<int>(left));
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
    terminal_bell,   terminal_poll_keys,    terminal_wait_for_key, terminal_delay,
    posix_file_open, posix_file_write_byte, terminal_file_close,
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
    bool addressable = has_string_capability("cup");
    if (addressable) {
        exit_sequence_len = 0;
        append_exit_string("sgr0");
        append_exit_string("cnorm");
        append_exit_string("rmcup");
        append_exit_string("rmkx");
    }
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
    tcgetattr(STDIN_FILENO, &shell_modes);
    end_signal = 0;
    if (!install_signal_handlers()) {
        *reason = "kelmovix: cannot make a pipe for the signals";
        return false;
    }
    term_screen = newterm(term, stdout, stdin);
    if (term_screen == nullptr) {
        restore_signal_handlers();
        *reason = reason_with_term("kelmovix: cannot start terminal type '%s'", term);
        return false;
    }
    if (std::getenv("ESCDELAY") == nullptr)
        set_escdelay(25);
    escape_ms = get_escdelay();
    // raw: Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q arrive as bytes, so nothing freezes the screen.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    curs_set(1);
    setup_colours();
    can_blink = has_string_capability("blink");
    find_line_drawing();
    utf8_glyphs = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    keys_reset(utf8_glyphs);
    key_queue_clear();
    empty_wakeups = 0;
    all_cells_stale = true;
    use_backend(&terminal_backend);
    return true;
}

void terminal_stop()
{
    // The last screen stays in sight only where there is no alternate screen to leave.
    if (end_signal == 0 && !has_string_capability("rmcup"))
        terminal_show();
    endwin();
    delscreen(term_screen);
    term_screen = nullptr;
    restore_signal_handlers();
}

int terminal_end_signal()
{
    return end_signal;
}

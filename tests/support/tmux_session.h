// Drives the real program in a private tmux server, as a person at an 80x25 terminal
// would, and reads back what the terminal shows: characters, colours and the cursor.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct shown_cell {
    std::string glyph; // UTF-8 text of the cell
    int fg = -1;       // SGR colour number, -1 for the default
    int bg = -1;
    bool bold = false, underline = false, blink = false, reverse = false;
    bool line_drawing = false; // drawn from the terminal's line-drawing set (after SO)
    // Black on grey: the terminal's own colours reversed, as the program draws it.
    bool in_reverse_video() const { return reverse && fg == -1 && bg == -1; }
    // Grey on black: the terminal's own colours.
    bool in_normal_video() const { return !reverse && fg == -1 && bg == -1; }
};

struct shown_screen {
    std::vector<std::vector<shown_cell>> rows; // rows[0] is row 1
    int cursor_col = 0;                        // from 1
    int cursor_row = 0;
    // The text of a row from 1, trailing blanks kept up to the pane width.
    std::string row_text(int row) const;
    const shown_cell& cell(int col, int row) const;
};

class tmux_session {
public:
    // Starts `command` (run by sh) in a detached pane of `cols` x `rows`.
    tmux_session(const std::string& command, int cols = 80, int rows = 25);
    ~tmux_session();
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;

    // Keys by tmux name ("Enter", "Escape", "Up", "M-k", "C-c") or literal text.
    void send_keys(const std::string& key_names);
    void send_text(const std::string& text);
    void resize(int cols, int rows);

    shown_screen capture();
    // Waits until `ready` holds for a settled screen, for at most `timeout_ms`; the last screen is kept.
    bool wait_for(const std::function<bool(const shown_screen&)>& ready, int timeout_ms = 10000);
    bool wait_for_text(int row, const std::string& text, int timeout_ms = 10000);
    const shown_screen& last() const { return last_screen; }

private:
    std::string tmux(const std::string& arguments);
    std::string socket;
    std::string config;
    shown_screen last_screen;
};

// The real program built with the tests.
std::string kelmovix_binary();

// A shell command that runs the program in a UTF-8 locale and leaves, in `dir`, its
// pid ("pid"), the terminal modes before and after it ("stty_before", "stty_after")
// and its exit status ("status"); `environment` is put in front of the program.
std::string program_in_shell(const std::string& dir, const std::string& environment = "");
// Waits for a file to appear and returns its contents, "" after `timeout_ms`.
std::string wait_for_file(const std::string& path, int timeout_ms = 10000);
// True when tmux can be run here; the terminal tests skip otherwise.
bool tmux_available();
// Quotes `text` for sh.
std::string shell_quote(const std::string& text);

/*
 * Runs a command inside a tmux server of its own and turns what tmux prints back into cells with
 * colours, attributes and a cursor. Every action goes through tmux_session::tmux, which builds a
 * shell command line for run. Reading the screen goes the other way: capture asks for the pane's
 * size and text, and parse_capture and apply_sgr rebuild the cells. The waiting functions poll
 * capture until a condition holds, since the program draws in its own time.
 */
#include "support/tmux_session.h"

#include "support/files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

// Returns what the command writes to standard output. Its exit status is dropped, so a command
// that fails looks like one that printed little or nothing; only a pipe that cannot be opened
// throws.
std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    pclose(pipe);
    return output;
}

// Applies one SGR sequence's parameters to the running style.
void apply_sgr(const std::string& parameters, shown_cell& style)
{
    std::vector<int> codes;
    size_t start = 0;
    // The comparison is <= so that an empty string still yields one code, 0, which is how a bare
    // ESC [ m resets the style. Empty fields count as 0 too: "1;;4" gives 1, 0, 4.
    while (start <= parameters.size()) {
        size_t end = parameters.find(';', start);
        if (end == std::string::npos)
            end = parameters.size();
        codes.push_back(end > start ? std::atoi(parameters.substr(start, end - start).c_str()) : 0);
        start = end + 1;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        int c = codes[i];
        if (c == 0) {
            bool line_drawing = style.line_drawing; // the character set is no attribute
            style = shown_cell{};
            style.line_drawing = line_drawing;
        } else if (c == 1)
            style.bold = true;
        else if (c == 4)
            style.underline = true;
        else if (c == 5)
            style.blink = true;
        else if (c == 7)
            style.reverse = true;
        else if (c == 22)
            style.bold = false;
        else if (c == 24)
            style.underline = false;
        else if (c == 25)
            style.blink = false;
        else if (c == 27)
            style.reverse = false;
        else if (c >= 30 && c <= 37)
            style.fg = c - 30;
        else if (c == 39)
            style.fg = -1;
        else if (c >= 40 && c <= 47)
            style.bg = c - 40;
        else if (c == 49)
            style.bg = -1;
        else if (c >= 90 && c <= 97)
            style.fg = c - 90 + 8;
        else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (c == 38 ? style.fg : style.bg) = codes[i + 2];
            // Steps over the 5 and the colour number, which would otherwise be taken as codes
            // themselves: in 38;5;12 the 5 would turn blinking on.
            i += 2;
        }
    }
}

// Walks the captured bytes with a running style that each cell copies. The style is not reset at a
// line feed, so a colour set on one row carries into the next until a sequence changes it. A row
// is stored when its line feed comes.
shown_screen parse_capture(const std::string& text, int width)
{
    shown_screen screen;
    shown_cell style;
    std::vector<shown_cell> row;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // Short rows are filled with blanks in the default colours, so that columns up to the
            // pane's width can be read.
            while (static_cast<int>(row.size()) < width)
                row.push_back(shown_cell{" ", -1, -1});
            screen.rows.push_back(row);
            row.clear();
            ++i;
        } else if (c == 0x0E || c == 0x0F) {
            style.line_drawing = c == 0x0E;
            ++i;
        } else if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            // Finds the final byte of the sequence, from 0x40 to 0x7e. Sequences that do not end
            // in m are skipped without effect. One cut off by the end of the text leaves `i` past
            // the end, which stops the loop.
            size_t end = i + 2;
            while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e))
                ++end;
            if (end < text.size() && text[end] == 'm')
                apply_sgr(text.substr(i + 2, end - i - 2), style);
            i = end + 1;
        } else {
            // The lead byte gives the length of the character, so a cell holds a whole UTF-8
            // character and not one byte of it.
            size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            shown_cell cell = style;
            cell.glyph = text.substr(i, length);
            row.push_back(cell);
            i += length;
        }
    }
    return screen;
}

// Colours and attributes are not compared, so two screens that differ only in those count as the
// same.
bool same_text_and_cursor(const shown_screen& a, const shown_screen& b)
{
    if (a.rows.size() != b.rows.size() || a.cursor_col != b.cursor_col || a.cursor_row != b.cursor_row)
        return false;
    for (int row = 1; row <= static_cast<int>(a.rows.size()); ++row)
        if (a.row_text(row) != b.row_text(row))
            return false;
    return true;
}

int unique_number()
{
    static int count = 0;
    return ++count;
}

} // namespace

std::string shown_screen::row_text(int row) const
{
    std::string text;
    // A row outside the screen gives an empty text, so a wait can ask for a row that has not been
    // captured yet. cell, by contrast, throws through at().
    if (row < 1 || row > static_cast<int>(rows.size()))
        return text;
    for (const shown_cell& cell : rows[row - 1])
        text += cell.glyph;
    return text;
}

const shown_cell& shown_screen::cell(int col, int row) const
{
    return rows.at(row - 1).at(col - 1);
}

std::string shell_quote(const std::string& text)
{
    // Inside single quotes sh treats everything as literal except the quote itself, so each one
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string kelmovix_binary()
{
    const char* path = std::getenv("KELMOVIX_BINARY");
    return path ? path : "kelmovix";
}

std::string program_in_shell(const std::string& dir, const std::string& environment)
{
    std::string d = shell_quote(dir);
    // exec replaces the inner shell with the program, so the pid written just before is the
    // program's own. The directory is quoted here, and the whole command is quoted again below as
    // the argument of sh -c.
    std::string program = "echo $$ > " + d + "/pid; exec env LANG=C.UTF-8 " + environment + " " +
        shell_quote(kelmovix_binary());
    // The status is written under another name and moved into place last. Once "status" can be
    // seen it is complete, and "stty_after" has already been written. The sleep keeps the pane's
    // shell alive, so that the screen can still be read.
    return "stty -g > " + d + "/stty_before; sh -c " + shell_quote(program) + "; echo $? > " + d +
        "/status.tmp; stty -g > " + d + "/stty_after; mv " + d + "/status.tmp " + d + "/status; sleep 600";
}

std::string wait_for_file(const std::string& path, int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        // Tests only that the file can be opened; a file still being written may be returned in
        // part.
        if (std::ifstream(path))
            return read_file(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

bool tmux_available()
{
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

tmux_session::tmux_session(const std::string& command, int cols, int rows)
{
    // The process id separates test programs running at the same time, and the counter separates
    // sessions within one of them.
    std::string id = std::to_string(getpid()) + "-" + std::to_string(unique_number());
    socket = "kelmovix-test-" + id;
    config = "/tmp/kelmovix-tmux-" + id + ".conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // tmux reads it. With the status line off, the pane has all the rows asked for.
    std::ofstream(config) << "set -g status off\nset -g remain-on-exit on\nset -g default-terminal screen\n"
                             "set -g history-limit 0\n";
    tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
        shell_quote(command));
}

tmux_session::~tmux_session()
{
    // Ends the private server and whatever still runs in its pane before the configuration file is
    // removed.
    tmux("kill-server");
    std::remove(config.c_str());
}

std::string tmux_session::tmux(const std::string& arguments)
{
    return run("TERM=xterm tmux -L " + socket + " -f " + config + " " + arguments + " 2>/dev/null");
}

void tmux_session::send_keys(const std::string& key_names)
{
    tmux("send-keys -t 0 " + key_names);
}

void tmux_session::send_text(const std::string& text)
{
    // With -l tmux types the text as it stands, so a word such as Enter is sent as letters and not
    // as the key.
    tmux("send-keys -t 0 -l " + shell_quote(text));
}

void tmux_session::resize(int cols, int rows)
{
    tmux("resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

shown_screen tmux_session::capture()
{
    std::string size = tmux("display -p -t 0 '#{pane_width} #{cursor_x} #{cursor_y}'");
    // These values stay if tmux prints nothing that can be read, leaving the cursor at column 1,
    // row 1.
    int width = 80, x = 0, y = 0;
    std::sscanf(size.c_str(), "%d %d %d", &width, &x, &y);
    // -e keeps the colour sequences that parse_capture reads, and -N keeps trailing blanks. tmux
    // counts the cursor from 0, hence the additions below.
    shown_screen screen = parse_capture(tmux("capture-pane -p -e -N -t 0"), width);
    screen.cursor_col = x + 1;
    screen.cursor_row = y + 1;
    return screen;
}

bool tmux_session::wait_for(const std::function<bool(const shown_screen&)>& ready, int timeout_ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        last_screen = capture();
        // A redraw reaches the terminal in pieces: a screen counts once a second look finds it unchanged.
        if (ready(last_screen) && same_text_and_cursor(last_screen, capture()))
            return true;
        // Tested after a look at the screen, so even a timeout of 0 captures once and last() holds
        // a screen when the wait fails.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool tmux_session::wait_for_text(int row, const std::string& text, int timeout_ms)
{
    return wait_for(
        [&](const shown_screen& s) { return s.row_text(row).find(text) != std::string::npos; }, timeout_ms);
}

// The information viewer's state and the routines its key word search shares with it.
#pragma once

#include "platform/screen.h"

namespace viewer {

constexpr int max_lines = 2000;
// The most body bytes the index scans: one 64 KB segment less 16 bytes.
constexpr long max_scan = 65520;
constexpr int text_rows = 23;
constexpr unsigned char end_mark = 3;
// The command line, where the legend and the key word prompt show.
constexpr int cmd_row = screen_rows;
// Code page 437's medium shade, behind the title, the legend and the prompt.
constexpr unsigned char shade = 177;
constexpr unsigned char escape = 27;

struct state {
    const char* buf_ptr = nullptr;
    // Entry k is the offset of line k from buf_ptr.
    int line_ptr[max_lines] = {};
    // The offset where the text ends: the end mark, or where the scan had to stop.
    long no_bytes = 0;
    // The last entry of the index; it holds no text that is shown.
    int end = 0;
    // Not a count: the number of the top line shown, on row 2, the first of the text area.
    int line_count = 0;
    char lc_scrn[15] = {};
    screen_type* screen_ptr = nullptr;
};

// The viewer's one state, which the key word search reads and moves.
state& now();
// Where tests put a body of their own: the viewer points at it and at the video
// memory, indexes at most `size` bytes of it and puts line 0 on top, drawing nothing.
void load_text(const char* body, long size);

screen_type* screen_addr();
// Indexes the lines of `body`, reading no more than `size` bytes of it.
void build_line_index(const char* body, long size);
void title_line();
void command_line();
// Writes the line counter into columns 1 to 12 of the command line.
void show_line_counter();
void display_scrn();
void cmd_key();
void key_word();
// Reads at most `limit` characters with echo; the rest of `inputs` up to `limit` becomes NULs.
void get_string(char* inputs, int limit);

} // namespace viewer

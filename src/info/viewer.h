// The information viewer's own state and routines, shared by its files only.
#pragma once

#include "platform/screen.h"

namespace viewer {

constexpr int max_lines = 2000;
// The most body bytes the index scans: one 64 KB segment less 16 bytes.
constexpr long max_scan = 65520;
constexpr int text_rows = 23;
constexpr unsigned char end_mark = 3;

extern const char* buf_ptr;
// Entry k is the offset of line k from buf_ptr.
extern int line_ptr[max_lines];
// The offset where the text ends: the end mark, or where the scan had to stop.
extern long no_bytes;
// The last entry of the index; it holds no text that is shown.
extern int end;
// The line on the top row of the text area.
extern int line_count;
extern char lc_scrn[15];
extern screen_type* screen_ptr;
extern const char title[80];

} // namespace viewer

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

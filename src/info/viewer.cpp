#include "info/viewer.h"
#include "info/info_txt.h"

#include "console/console.h"
#include "info/article.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

#include <cstdio>
#include <cstring>

namespace viewer {

namespace {

state view;

constexpr unsigned char title_attr = 1;
constexpr unsigned char legend_attr = 112;
// Black on light grey, blinking: the cell the cursor rests on.
constexpr unsigned char cursor_cell_attr = 240;
constexpr int cursor_col = 79;
// Not to the next tab stop: a tab always widens to this many blanks.
constexpr int tab_width = 5;

const char title[80] = "+++ On AM Re-Radiation +++";

// Column 1 first; 24 and 25 are the arrows of code page 437.
const char legend[] =
    "LC:0000/0000 PRESS:  Home  End  PgUp  PgDn  \x18  \x19  Alt_K=Key_Word  Esc=Quit   < >";
static_assert(sizeof legend == screen_cols + 1);

scrn_char* cmd_cells()
{
    return (*view.screen_ptr)[cmd_row - 1];
}

// Writes line `n`'s characters into `row` and returns the next free column, from 0.
// Every line before `end` ends in its NUL inside the text.
int show_line(scrn_char* row, int n)
{
    int col = 0;
    for (long at = view.line_ptr[n]; col < screen_cols && view.buf_ptr[at] != '\0'; ++at) {
        unsigned char byte = static_cast<unsigned char>(view.buf_ptr[at]);
        if (byte != '\t') {
            row[col++].ch = byte;
            continue;
        }
        for (int k = 0; k < tab_width && col < screen_cols; ++k)
            row[col++].ch = ' ';
    }
    return col;
}

} // namespace

state& now()
{
    return view;
}

void load_text(const char* body, long size)
{
    view.buf_ptr = body;
    view.screen_ptr = screen_addr();
    build_line_index(body, size);
    view.line_count = 0;
}

// The text video memory. On the PC the video mode chose between the monochrome and
// the colour adapter's memory; the emulation has one page for both.
screen_type* screen_addr()
{
    return &video_page_memory(0);
}

// Each NUL starts a new line. The scan ends at the end mark, at the end of the
// storage, at the scan limit, or at a line end the index has no room for; each of
// these is taken as if the end mark stood there.
void build_line_index(const char* body, long size)
{
    long limit = size < max_scan ? size : max_scan;
    view.line_count = 0;
    view.line_ptr[view.line_count++] = 0;
    for (view.no_bytes = 0; view.no_bytes < limit && body[view.no_bytes] != end_mark; ++view.no_bytes) {
        if (body[view.no_bytes] != '\0')
            continue;
        if (view.line_count == max_lines)
            break;
        view.line_ptr[view.line_count++] = static_cast<int>(view.no_bytes + 1);
    }
    view.end = view.line_count - 1;
}

// Row 1: shade all across, the title centred on it; the shade keeps the cleared screen's attribute.
void title_line()
{
    scrn_char* row = (*view.screen_ptr)[0];
    for (int col = 0; col < screen_cols; ++col)
        row[col].ch = shade;
    int len = static_cast<int>(strnlen(title, sizeof title));
    int x = 39 - len / 2;
    for (int k = 0; k < len; ++k)
        row[x + k] = {static_cast<unsigned char>(title[k]), title_attr};
}

void show_line_counter()
{
    std::snprintf(view.lc_scrn, sizeof view.lc_scrn, "LC:%04d/%04d", view.line_count, view.end);
    for (int k = 0; view.lc_scrn[k] != '\0'; ++k)
        cmd_cells()[k].ch = static_cast<unsigned char>(view.lc_scrn[k]);
}

void command_line()
{
    beep();
    screen_goto(1, cmd_row);
    screen_clear_to_eol();
    scrn_char* cells = cmd_cells();
    for (int col = 0; col < screen_cols; ++col) {
        if (legend[col] == ' ')
            cells[col].ch = shade;
        else
            cells[col] = {static_cast<unsigned char>(legend[col]), legend_attr};
    }
    show_line_counter();
    screen_goto(cursor_col, cmd_row);
    cells[cursor_col - 1].attr = cursor_cell_attr;
}

// Rows 2 to 24 from line_count on: characters only, so a highlight's attributes stay.
void display_scrn()
{
    for (int r = 0; r < text_rows; ++r) {
        scrn_char* row = (*view.screen_ptr)[r + 1];
        int n = view.line_count + r;
        int col = n < view.end ? show_line(row, n) : 0;
        for (; col < screen_cols; ++col)
            row[col].ch = ' ';
    }
    show_line_counter();
}

// The second byte of an extended key moves the view; the last page has end - 22 on top.
void cmd_key()
{
    int& line_count = view.line_count;
    switch (key_read()) {
    case scan_home: line_count = 0; break;
    case scan_up:
        if (line_count > 0)
            --line_count;
        break;
    case scan_pgup: line_count = line_count - text_rows > 0 ? line_count - text_rows : 0; break;
    case scan_end: line_count = view.end - (text_rows - 1); break;
    case scan_down:
        if (line_count + text_rows < view.end + 1)
            ++line_count;
        break;
    case scan_pgdn:
        if (line_count + 2 * text_rows < view.end + 1)
            line_count += text_rows;
        else
            line_count = view.end - (text_rows - 1);
        break;
    case scan_alt_k: key_word(); break;
    default: beep(); break;
    }
    display_scrn();
}

} // namespace viewer

int info_txt()
{
    viewer::state& view = viewer::now();
    view.buf_ptr = &viewer::text[0][0];
    view.screen_ptr = viewer::screen_addr();
    screen_clear();
    beep();
    viewer::title_line();
    viewer::command_line();
    viewer::build_line_index(view.buf_ptr, sizeof viewer::text);
    view.line_count = 0;
    viewer::display_scrn();
    for (;;) {
        unsigned char key = key_read();
        if (key == viewer::escape)
            break;
        if (key == 0)
            viewer::cmd_key();
        else
            beep();
    }
    screen_clear();
    return 0;
}

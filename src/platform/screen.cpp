#include "platform/screen.h"

#include <cstring>

namespace {

screen_type cells;
// Cursor and window in screen coordinates, from 1.
int cursor_col = 1;
int cursor_row = 1;
int win_left = 1;
int win_top = 1;
int win_right = screen_cols;
int win_bottom = screen_rows;
unsigned char text_attr = 7;
long scrolls = 0;

scrn_char& cell_at_cursor()
{
    return cells[cursor_row - 1][cursor_col - 1];
}

void blank_row(int row, int from_col, int to_col)
{
    for (int col = from_col; col <= to_col; ++col)
        cells[row - 1][col - 1] = {' ', text_attr};
}

void scroll_window_up()
{
    for (int row = win_top; row < win_bottom; ++row)
        std::memcpy(&cells[row - 1][win_left - 1], &cells[row][win_left - 1],
            sizeof(scrn_char) * (win_right - win_left + 1));
    blank_row(win_bottom, win_left, win_right);
    ++scrolls;
}

} // namespace

void screen_reset()
{
    text_attr = 7;
    scrolls = 0;
    screen_set_window(1, 1, screen_cols, screen_rows);
    screen_clear();
}

screen_type& video_page_memory(int)
{
    return cells;
}

void screen_goto(int col, int row)
{
    int abs_col = win_left + col - 1;
    int abs_row = win_top + row - 1;
    if (abs_col < win_left || abs_col > win_right || abs_row < win_top || abs_row > win_bottom)
        return;
    cursor_col = abs_col;
    cursor_row = abs_row;
}

int screen_col()
{
    return cursor_col - win_left + 1;
}

int screen_row()
{
    return cursor_row - win_top + 1;
}

int screen_cursor_col()
{
    return cursor_col;
}

int screen_cursor_row()
{
    return cursor_row;
}

void screen_set_attr(unsigned char attr)
{
    text_attr = attr;
}

unsigned char screen_attr()
{
    return text_attr;
}

void screen_set_window(int left, int top, int right, int bottom)
{
    if (left < 1 || top < 1 || right > screen_cols || bottom > screen_rows || left > right || top > bottom)
        return;
    win_left = left;
    win_top = top;
    win_right = right;
    win_bottom = bottom;
    cursor_col = left;
    cursor_row = top;
}

void screen_clear()
{
    for (int row = win_top; row <= win_bottom; ++row)
        blank_row(row, win_left, win_right);
    cursor_col = win_left;
    cursor_row = win_top;
}

void screen_clear_to_eol()
{
    blank_row(cursor_row, cursor_col, win_right);
}

void screen_copy_out(screen_type& to)
{
    std::memcpy(to, cells, sizeof cells);
}

void screen_copy_in(const screen_type& from)
{
    std::memcpy(cells, from, sizeof cells);
}

scrn_char screen_read_at_cursor()
{
    return cell_at_cursor();
}

void screen_write_at_cursor(unsigned char ch, unsigned char attr)
{
    cell_at_cursor() = {ch, attr};
}

void screen_advance()
{
    if (cursor_col < win_right) {
        ++cursor_col;
        return;
    }
    cursor_col = win_left;
    screen_line_feed();
}

void screen_line_feed()
{
    if (cursor_row < win_bottom)
        ++cursor_row;
    else
        scroll_window_up();
}

void screen_carriage_return()
{
    cursor_col = win_left;
}

void screen_backspace()
{
    if (cursor_col > win_left)
        --cursor_col;
}

long screen_scroll_count()
{
    return scrolls;
}

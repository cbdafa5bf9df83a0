/*
 * Keeps the cells, cursor and window in one static object. Cursor and window are held in screen
 * coordinates from 1; callers' window-relative positions are translated on the way in and out, and
 * array indexes subtract 1. Whatever moves the cursor or the window leaves the cursor inside the
 * window, so the cell access needs no bounds check.
 */
#include "platform/screen.h"

#include <cstring>

namespace {

// The video memory, the cursor and the text window: the one state of the screen.
struct screen_state {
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
};

screen_state screen;

scrn_char& cell_at_cursor()
{
    return screen.cells[screen.cursor_row - 1][screen.cursor_col - 1];
}

void blank_row(int row, int from_col, int to_col)
{
    for (int col = from_col; col <= to_col; ++col)
        screen.cells[row - 1][col - 1] = {' ', screen.text_attr};
}

void scroll_window_up()
{
    // Rows count from 1, so cells[row - 1] is this row and cells[row] the one below. Going top
    // down copies each row before it is overwritten; a window of one row skips the loop and is
    // only blanked.
    for (int row = screen.win_top; row < screen.win_bottom; ++row)
        std::memcpy(&screen.cells[row - 1][screen.win_left - 1], &screen.cells[row][screen.win_left - 1],
            sizeof(scrn_char) * (screen.win_right - screen.win_left + 1));
    blank_row(screen.win_bottom, screen.win_left, screen.win_right);
    ++screen.scrolls;
}

} // namespace

void screen_reset()
{
    // The attribute and the window come before the clear, which fills only the window and uses the
    // current attribute.
    screen.text_attr = 7;
    screen.scrolls = 0;
    screen_set_window(1, 1, screen_cols, screen_rows);
    screen_clear();
}

screen_type& video_page_memory(int)
{
    return screen.cells;
}

void screen_goto(int col, int row)
{
    int abs_col = screen.win_left + col - 1;
    int abs_row = screen.win_top + row - 1;
    // In a window from column 10 to 20, column 1 becomes 10, while column 12 becomes 21 and leaves
    // the cursor where it was.
    if (abs_col < screen.win_left || abs_col > screen.win_right || abs_row < screen.win_top ||
        abs_row > screen.win_bottom)
        return;
    screen.cursor_col = abs_col;
    screen.cursor_row = abs_row;
}

int screen_col()
{
    return screen.cursor_col - screen.win_left + 1;
}

int screen_row()
{
    return screen.cursor_row - screen.win_top + 1;
}

int screen_cursor_col()
{
    return screen.cursor_col;
}

int screen_cursor_row()
{
    return screen.cursor_row;
}

void screen_set_attr(unsigned char attr)
{
    screen.text_attr = attr;
}

unsigned char screen_attr()
{
    return screen.text_attr;
}

void screen_set_window(int left, int top, int right, int bottom)
{
    // A window that is empty or reaches off the screen is refused whole: the old window and the
    // cursor stay.
    if (left < 1 || top < 1 || right > screen_cols || bottom > screen_rows || left > right || top > bottom)
        return;
    screen.win_left = left;
    screen.win_top = top;
    screen.win_right = right;
    screen.win_bottom = bottom;
    screen.cursor_col = left;
    screen.cursor_row = top;
}

void screen_clear()
{
    for (int row = screen.win_top; row <= screen.win_bottom; ++row)
        blank_row(row, screen.win_left, screen.win_right);
    screen.cursor_col = screen.win_left;
    screen.cursor_row = screen.win_top;
}

void screen_clear_to_eol()
{
    blank_row(screen.cursor_row, screen.cursor_col, screen.win_right);
}

void screen_copy_out(screen_type& to)
{
    std::memcpy(to, screen.cells, sizeof screen.cells);
}

void screen_copy_in(const screen_type& from)
{
    // Only the cells are replaced; cursor, window and attribute stay as they are.
    std::memcpy(screen.cells, from, sizeof screen.cells);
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
    // The wrap comes at once, so writing the window's bottom right cell and advancing scrolls it.
    if (screen.cursor_col < screen.win_right) {
        ++screen.cursor_col;
        return;
    }
    screen.cursor_col = screen.win_left;
    screen_line_feed();
}

void screen_line_feed()
{
    if (screen.cursor_row < screen.win_bottom)
        ++screen.cursor_row;
    else
        scroll_window_up();
}

void screen_carriage_return()
{
    screen.cursor_col = screen.win_left;
}

void screen_backspace()
{
    // At the left edge nothing happens: it neither climbs to the row above nor erases a cell.
    if (screen.cursor_col > screen.win_left)
        --screen.cursor_col;
}

long screen_scroll_count()
{
    return screen.scrolls;
}

// The PC text screen, emulated: 25 rows of 80 character+attribute cells, the cursor,
// the text window and the current text attribute. Program code writes cells here;
// only a backend reads them to show them.
#pragma once

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

struct scrn_char {
    unsigned char ch;
    unsigned char attr;
};

// The whole screen in video memory order: row 1 first, column 1 first within a row.
using screen_type = scrn_char[screen_rows][screen_cols];

// Power-on state: blank cells in attribute 7, the whole screen as window, cursor home.
void screen_reset();

// The cells of display page `page`; the emulation has the one page 0.
screen_type& video_page_memory(int page);

// Cursor positions are columns and rows from 1, relative to the text window.
// A position outside the window is ignored.
void screen_goto(int col, int row);
int screen_col();
int screen_row();
// The cursor in screen coordinates, for a backend to show it where it is.
int screen_cursor_col();
int screen_cursor_row();

void screen_set_attr(unsigned char attr);
unsigned char screen_attr();

// Sets the text window in screen coordinates and homes the cursor.
void screen_set_window(int left, int top, int right, int bottom);

// Clears the window with the current attribute and homes the cursor.
void screen_clear();
// Clears from the cursor to the window's right edge with the current attribute.
void screen_clear_to_eol();

void screen_copy_out(screen_type& to);
void screen_copy_in(const screen_type& from);

// The cell under the cursor, and writing one there without moving the cursor.
scrn_char screen_read_at_cursor();
void screen_write_at_cursor(unsigned char ch, unsigned char attr);

// Cursor motions of a teletype, kept inside the window: the last column wraps to the
// next row, and a move below the last row scrolls the window up one row.
void screen_advance();
void screen_line_feed();
void screen_carriage_return();
void screen_backspace();

// How often the window has scrolled since the last reset; the program's screens never should.
long screen_scroll_count();

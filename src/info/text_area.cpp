#include "info/viewer.h"

using viewer::buf_ptr;
using viewer::line_ptr;

namespace {

// Not to the next tab stop: a tab always widens to this many blanks.
constexpr int tab_width = 5;

// Writes line `n`'s characters into `row` and returns the next free column, from 0.
// Every line before `end` ends in its NUL inside the text.
int show_line(scrn_char* row, int n)
{
    int col = 0;
    for (long at = line_ptr[n]; col < screen_cols && buf_ptr[at] != '\0'; ++at) {
        unsigned char byte = static_cast<unsigned char>(buf_ptr[at]);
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

// Rows 2 to 24 from line_count on: characters only, so a highlight's attributes stay.
void display_scrn()
{
    for (int r = 0; r < viewer::text_rows; ++r) {
        scrn_char* row = (*viewer::screen_ptr)[r + 1];
        int n = viewer::line_count + r;
        int col = n < viewer::end ? show_line(row, n) : 0;
        for (; col < screen_cols; ++col)
            row[col].ch = ' ';
    }
    show_line_counter();
}

/*
 * Draws the command row by writing cells straight into the page at screen_ptr, which must be set
 * first. command_line paints the legend, then show_line_counter puts the current numbers over its
 * zeros.
 */
#include "info/viewer.h"

#include "console/console.h"

#include <cstdio>

namespace {

constexpr int cmd_row = 25;
constexpr unsigned char shade = 177;
constexpr unsigned char legend_attr = 112;
// Black on light grey, blinking: the cell the cursor rests on.
constexpr unsigned char cursor_cell_attr = 240;
constexpr int cursor_col = 79;

// Column 1 first; 24 and 25 are the arrows of code page 437.
const char legend[] =
    "LC:0000/0000 PRESS:  Home  End  PgUp  PgDn  \x18  \x19  Alt_K=Key_Word  Esc=Quit   < >";
// One character for each column plus the NUL, so command_line can index legend by column.
static_assert(sizeof legend == screen_cols + 1);

scrn_char* cmd_cells()
{
    return (*viewer::screen_ptr)[cmd_row - 1];
}

} // namespace

void show_line_counter()
{
    std::snprintf(viewer::lc_scrn, sizeof viewer::lc_scrn, "LC:%04d/%04d", viewer::line_count,
                  viewer::end);
    for (int k = 0; viewer::lc_scrn[k] != '\0'; ++k)
        cmd_cells()[k].ch = static_cast<unsigned char>(viewer::lc_scrn[k]);
}

void command_line()
{
    beep();
    screen_goto(1, cmd_row);
    screen_clear_to_eol();
    scrn_char* cells = cmd_cells();
    for (int col = 0; col < screen_cols; ++col) {
        // A blank sets the character only, so its cell keeps the attribute it had.
        if (legend[col] == ' ')
            cells[col].ch = shade;
        else
            cells[col] = {static_cast<unsigned char>(legend[col]), legend_attr};
    }
    show_line_counter();
    screen_goto(cursor_col, cmd_row);
    // Cells count from 0 but screen_goto from 1: column 79 is cells[78], between "<" and ">".
    cells[cursor_col - 1].attr = cursor_cell_attr;
}

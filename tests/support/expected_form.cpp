/*
 * Holds the expected screen as constant tables, to be compared with the emulated one. The rows are
 * plain text, while the cells are runs of column, row and width, most of them the form's own
 * constants. in_runs tells whether a position falls in such a table, and cell_text reads a cell's
 * present characters from the screen.
 */
#include "support/expected_form.h"

#include "info/article.h"
#include "support/screen_dump.h"

namespace {
// Must stay above form_rows: objects in one file are initialised in the order they are defined,
// and the table copies this string.
const std::string blank_row(80, ' ');
} // namespace

// The calculation screen, row by row, as a user sees it after start-up.
const std::string form_rows[25] = {
    "", // the title row: checked by its fields
    blank_row, "  +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++   ",
    "  + This program computes a theoretical WORST CASE level for RE-RADIATION   +   ",
    "  + from structures located within a 16 km distance of an AM Antenna System.+   ",
    "  +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++   ", blank_row,
    "<A>NTENNA SYSTEM DATA:                                                          ",
    "+-------------------------+-----------+-----------+  +-------------------------+",
    "| <E>ffective Field in    |<D>irection|<F>requency|  | Vertical Structure      |",
    "| direction of structure  |  Degrees  |    mHz    |  | RE-RADIATION Estimate   |",
    "| mV/M @ 1mi | mV/M @ 1KM |  N ### E  |           |  | mV/M @ 1mi | mV/M @ 1km |",
    "+------------+------------+-----------+-----------+  +------------+------------+",
    "|            |            |           |           |  |            |            |",
    "+------------+------------+-----------+-----------+  +------------+------------+", blank_row,
    "RE-RADIATING <S>TRUCTURE <L>ocation:                                            ",
    "+-----------------------------------+-------------------------------+----------+",
    "|  ----- Structure <H>eight -----   | -- <D>istance from Antenna -- |<E>ff Est |",
    "|   wl   |   ft   |   m    |  deg   |  miles/feet   |  km  / meters | .01-0.99 |",
    "+--------+--------+--------+--------+---------------+---------------+----------+",
    "|        |        |        |        |               |               |          |",
    "+--------+--------+--------+--------+---------------+---------------+----------+", blank_row,
    "", // the command line: the main menu
};

// An array, so that other files' constants may be made from it at any time.
const char main_menu[] = "SELECT: <A>ntenna or <S>tructure Data Save_<D>ata <?/I>nfo <R>st or <Q>uit  < >";
// The program check compares row 25 with this whole string to know that the main menu is showing,
// so the padding to 80 columns has to match too.
const std::string main_menu_row = std::string(main_menu) + " ";

// reverse_runs copies these by index, and the program check passes the count 14 to in_runs as a
// literal, so a cell added here must be added in both places.
const form::cell value_runs[14] = {
    form::field_mile,
    form::field_km,
    form::direction,
    form::freq,
    form::re_rad_mile,
    form::re_rad_km,
    form::location,
    form::height_wl,
    form::height_ft,
    form::height_m,
    form::height_deg,
    form::dist_miles,
    form::dist_km,
    form::effect,
};

// The headings, then the key labels; the value cells are those above.
const form::cell reverse_runs[23] = {
    {1, 8, 22},
    {1, 17, 24},
    form::field_key,
    form::direction_key,
    form::freq_key,
    form::location_key,
    form::height_key,
    form::dist_key,
    form::effect_key,
    value_runs[0],
    value_runs[1],
    value_runs[2],
    value_runs[3],
    value_runs[4],
    value_runs[5],
    value_runs[6],
    value_runs[7],
    value_runs[8],
    value_runs[9],
    value_runs[10],
    value_runs[11],
    value_runs[12],
    value_runs[13],
};

// Positions count from 1 and a run's end is exclusive: {1, 8, 22} covers columns 1 to 22 of row 8,
// not 23. The pointer carries no length, so count must not exceed the table's.
bool in_runs(const form::cell* runs, int count, int col, int row)
{
    for (int i = 0; i < count; ++i)
        if (row == runs[i].row && col >= runs[i].col && col < runs[i].col + runs[i].width)
            return true;
    return false;
}

std::string cell_text(const form::cell& cell)
{
    return text_at(cell.col, cell.row, cell.width);
}

std::string article_line(int n)
{
    // The length is given, so the copy does not look for a terminating null; n is used as an index
    // without a check.
    return std::string(viewer::text[n], 80);
}

/*
 * Paints the whole calculation screen in two passes. The static text goes out first, from the top
 * left, and relies on line feeds and on wrapping at column 80 to reach its rows. The second pass
 * addresses cells by the fixed columns and rows of cells.h, so a line added to or taken from the
 * text moves the labels away from their cells.
 */
#include "form/form.h"

#include "console/console.h"
#include "form/cells.h"
#include "platform/teletype.h"

namespace {

// Exactly 80 characters, so it wraps to row 2 by itself and the line feed written after it leaves
// that row blank.
const char title_row[] = "KELMOVIX 1.0  ++ Estimate RE-RADIATION for Structures in AM Field ++ KELMOVIX'92";

// Narrower than 80 columns, so the banner lines, unlike the table rows, need their own line feeds.
const char banner_edge[] = "  +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n";

const char banner_text[] = "  + This program computes a theoretical WORST CASE level for RE-RADIATION   +\n"
                           "  + from structures located within a 16 km distance of an AM Antenna System.+\n";

// Each row is exactly 80 characters: writing its last column wraps to the next row.
const char antenna_table[] =
    "+-------------------------+-----------+-----------+  +-------------------------+"
    "| <E>ffective Field in    |<D>irection|<F>requency|  | Vertical Structure      |"
    "| direction of structure  |  Degrees  |    mHz    |  | RE-RADIATION Estimate   |"
    "| mV/M @ 1mi | mV/M @ 1KM |  N ### E  |           |  | mV/M @ 1mi | mV/M @ 1km |"
    "+------------+------------+-----------+-----------+  +------------+------------+"
    "|            |            |           |           |  |            |            |"
    "+------------+------------+-----------+-----------+  +------------+------------+";

// Its six rows fall on screen rows 18 to 23, which puts the empty value row at 22, as in
// `height_wl`.
const char structure_table[] =
    "+-----------------------------------+-------------------------------+----------+"
    "|  ----- Structure <H>eight -----   | -- <D>istance from Antenna -- |<E>ff Est |"
    "|   wl   |   ft   |   m    |  deg   |  miles/feet   |  km  / meters | .01-0.99 |"
    "+--------+--------+--------+--------+---------------+---------------+----------+"
    "|        |        |        |        |               |               |          |"
    "+--------+--------+--------+--------+---------------+---------------+----------+";

// The key labels and the value cells, in the order they are painted.
const form::cell reverse_cells[] = {
    form::field_key,
    form::direction_key,
    form::freq_key,
    form::field_mile,
    form::field_km,
    form::direction,
    form::freq,
    form::re_rad_mile,
    form::re_rad_km,
    form::location_key,
    form::location,
    form::height_key,
    form::dist_key,
    form::effect_key,
    form::height_wl,
    form::height_ft,
    form::height_m,
    form::height_deg,
    form::dist_miles,
    form::dist_km,
    form::effect,
};

} // namespace

void draw_calc_screen()
{
    stream_write(title_row);
    stream_write("\n");
    stream_write(banner_edge);
    stream_write(banner_text);
    stream_write(banner_edge);
    stream_write("\n");
    // This heading lands on row 8 and the table on rows 9 to 15, so its value row is 14.
    rev_printf("<A>NTENNA SYSTEM DATA:");
    stream_write("\n");
    stream_write(antenna_table);
    // The table's last column has already wrapped to row 16; this leaves it blank and puts the
    // next heading on row 17.
    stream_write("\n");
    rev_printf("RE-RADIATING <S>TRUCTURE");
    stream_write(" <L>ocation:");
    stream_write("\n");
    stream_write(structure_table);
    // `antenna_key` and `structure_key` are not in the list, as they lie inside the headings
    // written by rev_printf.
    for (const form::cell& cell : reverse_cells)
        do_revers(cell.col, cell.row, cell.width);
}

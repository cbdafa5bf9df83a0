/*
 * Paints the fixed calculation screen in one stream of text: title, banner, antenna table,
 * structure table, and then the reverse cells over them. The length and line breaks of each string
 * decide the row where the next one starts, while reverse_cells holds fixed positions. A change to
 * the text above a table must therefore be matched in reverse_cells. The drawing counts on the
 * cursor standing at the top left.
 */
#include "app/form.h"

#include "console/console.h"
#include "platform/teletype.h"

namespace {

// Exactly 80 characters, so it fills row 1 and wraps by itself; the newline written after it
// leaves row 2 blank.
const char title_row[] =
    "KELMOVIX 1.0  ++ Estimate RE-RADIATION for Structures in AM Field ++ KELMOVIX'92";

const char banner_edge[] =
    "  +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n";

const char banner_text[] =
    "  + This program computes a theoretical WORST CASE level for RE-RADIATION   +\n"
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

const char structure_table[] =
    "+-----------------------------------+-------------------------------+----------+"
    "|  ----- Structure <H>eight -----   | -- <D>istance from Antenna -- |<E>ff Est |"
    "|   wl   |   ft   |   m    |  deg   |  miles/feet   |  km  / meters | .01-0.99 |"
    "+--------+--------+--------+--------+---------------+---------------+----------+"
    "|        |        |        |        |               |               |          |"
    "+--------+--------+--------+--------+---------------+---------------+----------+";

// Columns and rows count from 1: {3, 10, 3} covers the <E> in columns 3 to 5 of row 10.
struct reverse_run {
    int col, row, length;
};

// The key labels and the value cells, in the order they are painted.
const reverse_run reverse_cells[] = {
    {3, 10, 3},   {28, 10, 3},  {40, 10, 3},  {3, 14, 10},  {16, 14, 10}, {29, 14, 9},
    {41, 14, 9},  {56, 14, 10}, {69, 14, 10}, {26, 17, 3},  {38, 17, 41}, {20, 19, 3},
    {42, 19, 3},  {70, 19, 3},  {3, 22, 6},   {12, 22, 6},  {21, 22, 6},  {30, 22, 6},
    {39, 22, 13}, {55, 22, 13}, {71, 22, 8},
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
    rev_printf("<A>NTENNA SYSTEM DATA:");
    stream_write("\n");
    stream_write(antenna_table);
    stream_write("\n");
    rev_printf("RE-RADIATING <S>TRUCTURE");
    stream_write(" <L>ocation:");
    stream_write("\n");
    stream_write(structure_table);
    // Done last, over the finished text. The antenna table fills rows 9 to 15 with its values on
    // row 14, the structure table rows 18 to 23 with its values on row 22.
    for (const reverse_run& run : reverse_cells)
        do_revers(run.col, run.row, run.length);
}

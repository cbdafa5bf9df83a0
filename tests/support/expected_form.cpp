#include "support/expected_form.h"

namespace {
const std::string blank_row(80, ' ');
} // namespace

// The calculation screen, row by row, as a user sees it after start-up.
const std::string form_rows[25] = {
    "", // the title row: checked by its fields
    blank_row,
    "  +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++   ",
    "  + This program computes a theoretical WORST CASE level for RE-RADIATION   +   ",
    "  + from structures located within a 16 km distance of an AM Antenna System.+   ",
    "  +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++   ",
    blank_row,
    "<A>NTENNA SYSTEM DATA:                                                          ",
    "+-------------------------+-----------+-----------+  +-------------------------+",
    "| <E>ffective Field in    |<D>irection|<F>requency|  | Vertical Structure      |",
    "| direction of structure  |  Degrees  |    mHz    |  | RE-RADIATION Estimate   |",
    "| mV/M @ 1mi | mV/M @ 1KM |  N ### E  |           |  | mV/M @ 1mi | mV/M @ 1km |",
    "+------------+------------+-----------+-----------+  +------------+------------+",
    "|            |            |           |           |  |            |            |",
    "+------------+------------+-----------+-----------+  +------------+------------+",
    blank_row,
    "RE-RADIATING <S>TRUCTURE <L>ocation:                                            ",
    "+-----------------------------------+-------------------------------+----------+",
    "|  ----- Structure <H>eight -----   | -- <D>istance from Antenna -- |<E>ff Est |",
    "|   wl   |   ft   |   m    |  deg   |  miles/feet   |  km  / meters | .01-0.99 |",
    "+--------+--------+--------+--------+---------------+---------------+----------+",
    "|        |        |        |        |               |               |          |",
    "+--------+--------+--------+--------+---------------+---------------+----------+",
    blank_row,
    "", // the command line: the main menu
};

const std::string main_menu_row =
    "SELECT: <A>ntenna or <S>tructure Data Save_<D>ata <?/I>nfo <R>st or <Q>uit  < > ";

const cell_run value_runs[14] = {
    {3, 14, 10}, {16, 14, 10}, {29, 14, 9}, {41, 14, 9}, {56, 14, 10}, {69, 14, 10}, {38, 17, 41},
    {3, 22, 6},  {12, 22, 6},  {21, 22, 6}, {30, 22, 6}, {39, 22, 13}, {55, 22, 13}, {71, 22, 8},
};

const cell_run reverse_runs[23] = {
    {1, 8, 22},   {1, 17, 24},  {3, 10, 3},   {28, 10, 3},  {40, 10, 3},  {3, 14, 10},
    {16, 14, 10}, {29, 14, 9},  {41, 14, 9},  {56, 14, 10}, {69, 14, 10}, {26, 17, 3},
    {38, 17, 41}, {20, 19, 3},  {42, 19, 3},  {70, 19, 3},  {3, 22, 6},   {12, 22, 6},
    {21, 22, 6},  {30, 22, 6},  {39, 22, 13}, {55, 22, 13}, {71, 22, 8},
};

bool in_runs(const cell_run* runs, int count, int col, int row)
{
    for (int i = 0; i < count; ++i)
        if (row == runs[i].row && col >= runs[i].col && col < runs[i].col + runs[i].length)
            return true;
    return false;
}

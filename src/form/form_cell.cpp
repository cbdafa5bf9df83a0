/*
 * Erases a form cell, or keeps a label blinking for as long as a called routine runs.
 */
#include "form/form_cell.h"

#include "console/console.h"
#include "platform/screen.h"
#include "platform/teletype.h"

void blank_cell(const form::cell& cell)
{
    screen_goto(cell.col, cell.row);
    // Pads an empty string to the cell's width: width 6 gives six blanks.
    stream_printf("%*s", cell.width, "");
}

void blinking(const form::cell& label, void (*routine)())
{
    do_blink(label.col, label.row, label.width);
    routine();
    un_blink(label.col, label.row, label.width);
}

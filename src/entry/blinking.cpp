/*
 * Runs a routine between starting and stopping the blinking of a label.
 */
#include "entry/blinking.h"

#include "console/console.h"

void blinking(const form::cell& label, void (*routine)())
{
    do_blink(label.col, label.row, label.width);
    routine();
    un_blink(label.col, label.row, label.width);
}

// What the entries and the command loop do to a cell of the form besides writing a value into it.
#pragma once

#include "form/cells.h"

// Erases what `cell` shows: blanks through stream output, so it stays in reverse video.
void blank_cell(const form::cell& cell);
// Runs `routine` with `label` blinking; the label is as it was afterwards. The menu
// that calls a sub-menu or an entry blinks its label around the call; nothing below it blinks.
void blinking(const form::cell& label, void (*routine)());

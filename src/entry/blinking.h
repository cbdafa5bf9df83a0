// The blinking of the label of whatever the user is working on. The menu that calls
// a sub-menu or an entry blinks its label around the call; nothing below it blinks.
#pragma once

#include "station/form_cells.h"

// Runs `routine` with `label` blinking; the label is as it was afterwards.
void blinking(const form::cell& label, void (*routine)());

// The calculation screen: the one fill-in-the-blanks form of the program.
#pragma once

// Draws the form from the home position of a cleared screen: the static text through
// stream output, then the 21 reverse-video key labels and value cells.
void draw_calc_screen();

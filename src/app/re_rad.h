// The re-radiation estimate on the calculation screen.
#pragma once

// The chart's effective field for a height in wavelengths, with its notice on the command line.
double figure_8(double ant_wl);
// Recomputes the estimate and writes its two cells once all five inputs are present; blanks them otherwise.
void calc_re_rad();

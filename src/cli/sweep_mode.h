// `kelmovix sweep`: the textbook estimate and the three moment-method results of one station's
// structure over every height of the chart, as CSV, and drawn with gnuplot when asked.
#pragma once

#include "cli/mom_case.h"
#include "cli/structure_case.h"

#include <string>

// `typed` without its height, which the sweep sets itself. Returns the exit status: 0, 1 when
// a height has no moment-method result or the plot could not be drawn, 2 for an input error.
int run_sweep(typed_structure typed, const mom_settings& settings, const std::string& plot_path);

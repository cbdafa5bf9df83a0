// `kelmovix sweep`: the textbook estimate and the three moment-method results of one station's
// structure over every height of the chart, as CSV, and drawn with gnuplot when asked.
#pragma once

namespace CLI {
class App;
}

void sweep_mode_add_options(CLI::App& mode);
// Returns the exit status: 0, 1 when a height has no moment-method result or the plot could
// not be drawn, 2 for a usage or input error.
int sweep_mode_run();

// `kelmovix sweep`: the textbook estimate and the three moment-method results of one station's
// structure over every height of the chart, as CSV, and drawn with gnuplot when asked.
#pragma once

#include "cli/mode.h"

cli_mode sweep_mode();

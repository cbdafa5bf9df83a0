// The gnuplot script of the sweep's plot: its title, the inputs, a second axis in
// electrical degrees, the two notice heights and the terminal for the file's format.
#pragma once

#include "model/estimate.h"
#include "plots/plot.h"

#include <string>

// What the plot says it was drawn for.
struct sweep_plot_inputs {
    re_rad_inputs station; // its height is not used
    double radius_m;
};

// The plot's title, which also names the SVG.
std::string sweep_plot_title();
// The line of inputs under the title.
std::string sweep_plot_inputs_line(const sweep_plot_inputs& inputs);
// The whole script: it reads the sweep's CSV by plot_data_name and draws on standard output.
std::string sweep_plot_script(const sweep_plot_inputs& inputs, plot_format format);

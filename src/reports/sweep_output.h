// What `kelmovix sweep` writes: its CSV, and its five curves drawn with gnuplot.
#pragma once

#include "mom/sweep.h"
#include "plots/sweep_plot.h"

#include <string>
#include <vector>

// One header line, then one line a height, each ended by LF; a height the model refused or
// could not run has empty MoM columns and its cause, quoted, in the last one. With a skirt, its
// field, reactance and bond height come before that last column.
std::string sweep_csv(const std::vector<sweep_row>& rows);

// Draws the five curves into `path`, in the format its extension names; returns the cause
// when it could not.
std::string sweep_plot(const std::vector<sweep_row>& rows, const sweep_plot_inputs& inputs,
    const std::string& path, double time_limit_s = 30.0);

// Pictures drawn by gnuplot, run as a separate process on files of its own.
#pragma once

#include "files/output_target.h"

#include <string>

// The name under which `plot_draw` hands gnuplot its data: the script reads it by this name.
constexpr const char* plot_data_name = "data.csv";

// Draws `script` over `data` with gnuplot into `out`, opened and put in place by the caller, so
// that a run's other outputs can be put in place with it or not at all; returns the cause when
// it could not. An SVG's own title, which gnuplot can only set to a name, becomes `svg_title`
// where that is given.
std::string plot_draw(const std::string& script, const std::string& data, output_target& out,
    double time_limit_s, const std::string& svg_title = "");

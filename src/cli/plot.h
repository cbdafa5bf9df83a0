// Pictures drawn by gnuplot, run as a separate process on files of its own.
#pragma once

#include <string>

// The name under which `plot_svg` hands gnuplot its data: the script reads it by this name.
constexpr const char* plot_data_name = "data.csv";

// Draws `script` over `data` with gnuplot into `svg_path`; returns the cause when it could not.
// A failed plot leaves `svg_path` as it was.
std::string plot_svg(
    const std::string& script, const std::string& data, const std::string& svg_path, double time_limit_s);

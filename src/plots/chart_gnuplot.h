// The program's polar and azimuth plots drawn by gnuplot, for a PNG or a PDF or an SVG file: the
// same curves, styles, scale and mark as the pictures the program draws itself.
#pragma once

#include "exhibit/azimuth_chart.h"
#include "exhibit/polar_chart.h"
#include "plots/plot.h"

#include <string>

// A script with the data it reads by plot_data_name, for plot_draw.
struct gnuplot_job {
    std::string script, data;
};

// How gnuplot draws a line of `style`: its width, colour and dashes.
std::string gnuplot_line_style(const stroke_style& style);

gnuplot_job polar_chart_gnuplot(const polar_chart& chart, plot_format format);
gnuplot_job azimuth_chart_gnuplot(const azimuth_chart& chart, plot_format format);

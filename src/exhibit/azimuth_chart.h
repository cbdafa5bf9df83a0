// A plot of values in dB against azimuth, 0 to 360 degrees, drawn as SVG, its 0 dB line marked.
#pragma once

#include "exhibit/polar_chart.h"

#include <optional>
#include <string>
#include <vector>

// Values below this many dB are drawn at it, so that a deep null does not squash the plot.
constexpr double azimuth_chart_floor_db = -40.0;

struct azimuth_chart {
    std::string title, subtitle;
    // what the values are, beside the vertical axis
    std::string value_label;
    // what the 0 dB line is
    std::string zero_label;
    std::vector<plot_curve> curves;
    std::optional<plot_mark> mark;
};

// The lowest and highest dB the vertical axis shows: whole multiples of 5 round every value, 0
// between them.
void azimuth_chart_range(const std::vector<plot_curve>& curves, double& low, double& high);

// The step between the vertical axis's labelled values: 1, 2, 5 or 10 dB, five to ten of them.
double azimuth_chart_tick_db(double low, double high);

std::string azimuth_chart_svg(const azimuth_chart& chart);

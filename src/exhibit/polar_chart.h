// A polar plot of azimuth patterns drawn as SVG: north up, azimuths clockwise, the radius in dB
// or mV/m as its scale says, one point marked and labelled.
#pragma once

#include "exhibit/polar_scale.h"
#include "exhibit/svg.h"

#include <optional>
#include <string>
#include <vector>

struct plot_curve {
    std::string label;
    // one value a step from azimuth 0 round the circle
    std::vector<double> values;
    stroke_style style;
};

// A point to show, with the lines of text that say what it is.
struct plot_mark {
    double azimuth_deg, value;
    std::vector<std::string> label;
};

struct polar_chart {
    std::string title, subtitle;
    polar_scale scale;
    // drawn in this order, so the last is on top
    std::vector<plot_curve> curves;
    std::optional<plot_mark> mark;
};

std::string polar_chart_svg(const polar_chart& chart);

// A sketch of the site drawn as SVG: north up, to scale with a scale bar, the towers, the
// structures and circles round the station's reference point. No map beneath it.
#pragma once

#include "exhibit/svg.h"

#include <string>
#include <vector>

struct sketch_site {
    std::string label;
    // metres east and north of the station's reference point
    double east_m, north_m;
    // the structure's fill (#rrggbb); towers are black
    std::string fill;
};

struct sketch_circle {
    std::string label;
    double radius_m;
    stroke_style style;
};

// The structures' fills in every exhibit: one that asks for a notice, and one that does not.
constexpr const char* sketch_notice_fill = "#c8102e";
constexpr const char* sketch_no_notice_fill = "#2e8b57";

// A fill of the structures and what it means, for the key.
struct sketch_key {
    std::string fill, meaning;
};

struct site_sketch {
    std::string title, subtitle;
    std::vector<sketch_site> towers, structures;
    std::vector<sketch_circle> circles;
    std::vector<sketch_key> key;
};

// The scale bar's length for a sketch `extent_m` from its centre to its edge: 1, 2 or 5 times a
// power of ten, no longer than a third of it.
double sketch_scale_bar_m(double extent_m);

std::string site_sketch_svg(const site_sketch& sketch);

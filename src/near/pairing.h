// Every station paired with every structure within its reach, through a grid of the
// structures, so that the cost grows with the pairs found rather than with stations times
// structures.
#pragma once

#include "near/pair_geometry.h"
#include "near/reach_grid.h"
#include "near/rule_verdict.h"

#include <cstdint>
#include <vector>

// One antenna system: its position in NAD83, taken as WGS84.
struct near_station {
    geo_point position;
    double freq_mhz;
    bool directional;
    double position_accuracy_m; // of its datum conversion
};

struct near_structure {
    geo_point position;
    double height_m; // overall, above ground
};

// The rule's distances, borderline pairs included; or also every structure within the
// textbook estimate's reach (just under 10 miles).
enum class near_reach { rule, textbook };

struct near_pair {
    std::uint32_t station, structure; // indices into the two lists
    pair_geometry geometry;
    rule_verdict verdict;
};

// In the stations' order, each station's pairs nearest first.
std::vector<near_pair> pairs_within_reach(
    const std::vector<near_station>& stations, const std::vector<near_structure>& structures, near_reach reach);

// A NAD27 to NAD83 transformation as PROJ lists it, and the choice among them PROJ itself
// makes for a point: the first in PROJ's order whose area holds the point, replaced by a
// later one of better stated accuracy (or as good, over a smaller area) unless that one is
// offshore, so that a sea area overlapping the coast does not take the land's points.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct geodetic_point {
    double latitude_deg = 0;
    double longitude_deg = 0;
};

struct datum_operation {
    std::string name;
    std::optional<double> accuracy_m;
    std::string pipeline; // the PROJ string that applies it
    double south = 0, west = 0, north = 0, east = 0;
    bool offshore = false; // its area's name says so

    bool holds(const geodetic_point& point) const;
    double bbox_area() const;
};

// The operation for the point of those not yet tried on it; none when no area holds it.
std::optional<std::size_t> best_operation(
    const std::vector<datum_operation>& ops, const geodetic_point& point, const std::vector<bool>& tried);

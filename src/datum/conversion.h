// Every point through the operation PROJ would choose for it, and where that one cannot
// move it (a grid's edge), through the next best, until one does or none is left.
#pragma once

#include "datum/operation.h"

#include <functional>

struct moved_point {
    geodetic_point position;            // as given where no operation moved it
    std::optional<std::size_t> operation; // none: no operation covers the point
};

// The points moved by operation `op`, each none where it cannot be moved.
using apply_operation =
    std::function<std::vector<std::optional<geodetic_point>>(std::size_t op, const std::vector<geodetic_point>&)>;

std::vector<moved_point> convert_points(
    const std::vector<geodetic_point>& points, const std::vector<datum_operation>& ops, const apply_operation& apply);

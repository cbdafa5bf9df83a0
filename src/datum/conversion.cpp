/*
 * Moves points in rounds: each waiting point is grouped under its best untried operation, every
 * group goes through apply in one call, and the points that failed wait for the next round.
 */
#include "datum/conversion.h"

std::vector<moved_point> convert_points(
    const std::vector<geodetic_point>& points, const std::vector<datum_operation>& ops, const apply_operation& apply)
{
    std::vector<moved_point> moved(points.size());
    std::vector<std::vector<bool>> tried(points.size(), std::vector<bool>(ops.size(), false));
    std::vector<std::size_t> left(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        moved[i].position = points[i];
        left[i] = i;
    }
    while (!left.empty()) {
        // Each point still to move, by the operation it tries next: one application each.
        std::vector<std::vector<std::size_t>> by_operation(ops.size());
        // A point with no operation left joins no group and so drops out, keeping its given
        // position and no operation.
        for (std::size_t i : left)
            if (std::optional<std::size_t> op = best_operation(ops, points[i], tried[i]))
                by_operation[*op].push_back(i);
        left.clear();
        for (std::size_t op = 0; op < ops.size(); ++op) {
            if (by_operation[op].empty())
                continue;
            std::vector<geodetic_point> some;
            // Each attempt starts from the original position, as a failed one leaves nothing to
            // build on.
            for (std::size_t i : by_operation[op])
                some.push_back(points[i]);
            std::vector<std::optional<geodetic_point>> result = apply(op, some);
            for (std::size_t k = 0; k < some.size(); ++k) {
                std::size_t i = by_operation[op][k];
                // Marked even on failure, so that the next round picks another operation and the
                // loop ends.
                tried[i][op] = true;
                if (k < result.size() && result[k])
                    moved[i] = {*result[k], op};
                else
                    left.push_back(i);
            }
        }
    }
    return moved;
}

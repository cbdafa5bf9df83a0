/*
 * Tests whether an operation's area holds a point, and picks the best operation not yet tried by
 * one pass over the list that keeps the index of the leader so far.
 */
#include "datum/operation.h"

bool datum_operation::holds(const geodetic_point& point) const
{
    if (point.latitude_deg < south || point.latitude_deg > north)
        return false;
    // An area across the antimeridian has its west edge east of its east edge.
    if (west <= east)
        return point.longitude_deg >= west && point.longitude_deg <= east;
    return point.longitude_deg >= west || point.longitude_deg <= east;
}

double datum_operation::bbox_area() const
{
    // From west 170 to east -170 the width is -340 + 360 = 20 degrees.
    double width = west <= east ? east - west : east - west + 360;
    return width * (north - south);
}

std::optional<std::size_t> best_operation(
    const std::vector<datum_operation>& ops, const geodetic_point& point, const std::vector<bool>& tried)
{
    std::optional<std::size_t> best;
    double best_accuracy = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const datum_operation& op = ops[i];
        // `tried` runs parallel to `ops` and must be at least as long.
        if (tried[i] || !op.holds(point))
            continue;
        // An unstated accuracy counts as -1, so a later operation without one does not replace the
        // leader.
        double accuracy = op.accuracy_m.value_or(-1);
        bool better = !best ||
            (accuracy >= 0 && !op.offshore &&
                (accuracy < best_accuracy ||
                    (accuracy == best_accuracy && op.bbox_area() < ops[*best].bbox_area())));
        if (better) {
            best = i;
            best_accuracy = accuracy;
        }
    }
    return best;
}

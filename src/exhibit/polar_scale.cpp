/*
 * Maps fields to radii and chooses the rings that go with them. The outer value is set once from
 * the largest finite field, and radii and rings are then measured from the centre in the same
 * units, so a caller divides either by it. On the dB scale these units are dB above the floor.
 */
#include "exhibit/polar_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double db_ring_step = 10.0;

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double db_of(double field, double reference)
{
    return 20.0 * std::log10(field / reference);
}

// The step of a linear radius's rings: 1, 2 or 5 times a power of ten, at most five to the edge.
double linear_step(double largest)
{
    // The argument must be above zero for the logarithm. For 300 the power is 10: a step of 50
    // would give six rings, so 100 is taken.
    double power = std::pow(10.0, std::floor(std::log10(largest)) - 1.0);
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0})
        if (largest / (m * power) <= 5.0)
            return m * power;
    return 100.0 * power;
}

} // namespace

double polar_scale::radius_of(double field_mv_m) const
{
    // Fields with no usable logarithm go to the centre, on the linear scale too.
    if (!std::isfinite(field_mv_m) || field_mv_m <= 0.0)
        return 0.0;
    if (kind == plot_scale::linear)
        return field_mv_m;
    // The reference field itself gets 40; one at a thousandth of it is at -60 dB, which would give
    // -20 and is held at 0.
    return std::max(db_of(field_mv_m, reference_mv_m) + polar_floor_db, 0.0);
}

std::vector<polar_ring> polar_scale::rings() const
{
    std::vector<polar_ring> rings;
    if (kind == plot_scale::linear) {
        double step = linear_step(outer);
        // The slack keeps the outermost ring when the repeated addition rounds slightly above it.
        for (double at = step; at <= outer * (1 + 1e-9); at += step)
            rings.push_back({at, formatted("%.6g", at)});
        return rings;
    }
    for (double at = db_ring_step; at <= outer + 1e-9; at += db_ring_step) {
        double db = at - polar_floor_db;
        rings.push_back({at, std::fabs(db) < 1e-9 ? "0 dB" : formatted("%+.0f", db)});
    }
    return rings;
}

std::string polar_scale::caption() const
{
    if (kind == plot_scale::linear)
        return "radius in mV/m at 1 km";
    return "dB from the RMS, " + formatted("%.1f", reference_mv_m) + " mV/m at 1 km; " +
        formatted("%.0f", -polar_floor_db) + " dB at the centre";
}

polar_scale polar_scale_for(
    plot_scale kind, double reference_mv_m, const std::vector<const std::vector<double>*>& curves)
{
    double largest = 0.0;
    for (const std::vector<double>* curve : curves)
        for (double f : *curve)
            if (std::isfinite(f))
                largest = std::max(largest, f);
    if (kind == plot_scale::linear) {
        // Keeps linear_step's logarithm defined when there are no curves or all fields are zero.
        double edge = std::max(largest, 1e-3);
        double step = linear_step(edge);
        // A largest field of 98 has a step of 20; with 2 percent added it is 99.96, which rounds
        // up to an edge of 100.
        return {kind, reference_mv_m, std::ceil(edge * 1.02 / step) * step};
    }
    // A peak at 9.7 dB becomes 10.2 with the margin, so its ring is +20 and the outer value 60.
    double top = largest > 0.0 ? db_of(largest, reference_mv_m) : 0.0;
    // the outer ring a whole step of dB above the highest lobe, 0 dB at least
    double outer_db = std::max(0.0, std::ceil((top + 0.5) / db_ring_step) * db_ring_step);
    return {kind, reference_mv_m, outer_db + polar_floor_db};
}

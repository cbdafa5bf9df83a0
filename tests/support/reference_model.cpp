/*
 * Computes the re-radiated field step by step from the stored data, reading the antenna chart
 * through a smooth curve. reference_chart finds the interval around wl and joins its two points
 * with a cubic, whose end slopes come from slope_at. Those slopes are limited so that the curve
 * does not overshoot the points.
 */
#include "support/reference_model.h"

#include <cmath>

namespace {

constexpr int points = 24;
const double heights[points] = {0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25, 0.275, 0.3, 0.325,
    0.35, 0.375, 0.4, 0.425, 0.45, 0.475, 0.5, 0.525, 0.55, 0.575, 0.6, 0.625};
// 406.5 at 0.55: the chart's printed 466.5 is a misprint.
const double fields[points] = {217.0, 249.0, 266.0, 275.0, 282.0, 288.0, 293.8, 299.8, 305.7, 311.5, 317.0,
    322.8, 329.6, 335.9, 342.1, 345.0, 358.4, 368.2, 380.0, 392.2, 406.5, 421.0, 435.8, 440.8};

// Takes k from 0 to points - 2, since it reads the point after k.
double secant(int k)
{
    return (fields[k + 1] - fields[k]) / (heights[k + 1] - heights[k]);
}

bool differ_in_sign(double a, double b)
{
    return (a < 0.0) != (b < 0.0);
}

// Fritsch-Carlson's slope at an end, from the end's first secant `s0` and the next `s1`.
double end_slope(double s0, double s1)
{
    double slope = (3.0 * s0 - s1) / 2.0;
    if (differ_in_sign(slope, s0))
        return 0.0;
    if (differ_in_sign(s0, s1) && std::fabs(slope) > std::fabs(3.0 * s0))
        return 3.0 * s0;
    return slope;
}

double slope_at(int k)
{
    if (k == 0)
        return end_slope(secant(0), secant(1));
    if (k == points - 1)
        return end_slope(secant(points - 2), secant(points - 3));
    double before = secant(k - 1);
    double after = secant(k);
    if (before == 0.0 || after == 0.0 || differ_in_sign(before, after))
        return 0.0;
    // The harmonic mean leans towards the flatter side: secants of 1280 and 680 at point 1 give
    // about 888, not 980. The test above keeps zero out of the divisions.
    return 2.0 / (1.0 / before + 1.0 / after);
}

} // namespace

double reference_chart(double wl)
{
    // k stops at points - 2 so that k + 1 stays in the tables; 0.625 therefore falls in the last
    // interval and is met by the second equality below.
    int k = 0;
    while (k < points - 2 && heights[k + 1] <= wl)
        ++k;
    if (wl == heights[k])
        return fields[k];
    if (wl == heights[k + 1])
        return fields[k + 1];
    double span = heights[k + 1] - heights[k];
    double t = (wl - heights[k]) / span;
    double t2 = t * t;
    double t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * fields[k] + (t3 - 2.0 * t2 + t) * span * slope_at(k) +
        (-2.0 * t3 + 3.0 * t2) * fields[k + 1] + (t3 - t2) * span * slope_at(k + 1);
}

double reference_re_rad(double field_km, double freq_mhz, double wl, double dist_km, double efficiency)
{
    const double dipole_field = 221.39745408; // 137.57 mV/m at 1 mile, at 1 km
    // The factor 0.001 turns mV/m into V/m, so that the density comes out in watts per square
    // metre.
    double incident = 0.001 * field_km / dist_km;
    double density = incident * incident / 376.99111848;
    double wavelength = 299700.0 / (1000.0 * freq_mhz);
    double dipole_area = 1.6438 * wavelength * wavelength / 12.566370616;
    double chart = reference_chart(wl);
    double gain = (chart / dipole_field) * (chart / dipole_field);
    double absorbed = gain * dipole_area * density;
    // The chart is for 1 kW and a field grows with the root of the power, so the watts are divided
    // by 1000 under the root.
    return (chart / std::sqrt(1000.0)) * std::sqrt(absorbed * 0.5 * efficiency);
}

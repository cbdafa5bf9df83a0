#include "model/chart.h"

#include <cmath>

namespace {

constexpr int chart_points = 24;

double secant(const double* h, const double* f, int k)
{
    return (f[k + 1] - f[k]) / (h[k + 1] - h[k]);
}

// An inner point's slope: flat where the chart turns or stands still, so no reading overshoots.
double inner_slope(double s_before, double s_after)
{
    if (s_before == 0.0 || s_after == 0.0 || std::signbit(s_before) != std::signbit(s_after))
        return 0.0;
    return 2.0 / (1.0 / s_before + 1.0 / s_after);
}

// An end's slope from its first secant s0 and the next one s1, bent back where it would overshoot.
double end_slope(double s0, double s1)
{
    double d = (3.0 * s0 - s1) / 2.0;
    if (std::signbit(d) != std::signbit(s0))
        return 0.0;
    if (std::signbit(s0) != std::signbit(s1) && std::fabs(d) > std::fabs(3.0 * s0))
        return 3.0 * s0;
    return d;
}

double point_slope(const double* h, const double* f, int k)
{
    if (k == 0)
        return end_slope(secant(h, f, 0), secant(h, f, 1));
    if (k == chart_points - 1)
        return end_slope(secant(h, f, k - 1), secant(h, f, k - 2));
    return inner_slope(secant(h, f, k - 1), secant(h, f, k));
}

} // namespace

const double fig8_array[2][24] = {
    {0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25, 0.275, 0.3, 0.325, 0.35, 0.375, 0.4, 0.425, 0.45,
        0.475, 0.5, 0.525, 0.55, 0.575, 0.6, 0.625},
    {217.0, 249.0, 266.0, 275.0, 282.0, 288.0, 293.8, 299.8, 305.7, 311.5, 317.0, 322.8, 329.6, 335.9, 342.1,
        345.0, 358.4, 368.2, 380.0, 392.2, 406.5, 421.0, 435.8, 440.8},
};

double chart_interpolate(const double table[2][24], double x)
{
    const double* h = table[0];
    const double* f = table[1];

    // The span [h[k], h[k + 1]] that holds x; heights beyond the chart use its first or last span.
    int k = 0;
    while (k < chart_points - 2 && h[k + 1] <= x)
        k++;
    double step = h[k + 1] - h[k];
    // At a table height t is exactly 0 or 1, so the weights give back that point's own value.
    double t = (x - h[k]) / step;
    double t2 = t * t;
    double t3 = t2 * t;
    double h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    double h10 = t3 - 2.0 * t2 + t;
    double h01 = -2.0 * t3 + 3.0 * t2;
    double h11 = t3 - t2;
    return h00 * f[k] + h10 * step * point_slope(h, f, k) + h01 * f[k + 1] +
        h11 * step * point_slope(h, f, k + 1);
}

double chart_field(double ant_wl)
{
    return chart_interpolate(fig8_array, ant_wl);
}

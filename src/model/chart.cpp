#include "model/chart.h"

#include <cmath>

namespace {

constexpr int chart_points = 24;
// Stands in for a zero difference in the tableau so it never divides by zero.
constexpr double chart_tiny = 1e-25;
// A correction whose magnitude times this has integer part zero (below 0.01) ends the run.
constexpr double chart_stop_scale = 100.0;

}

const double fig8_array[2][24] = {
    {0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25, 0.275, 0.3, 0.325,
     0.35, 0.375, 0.4, 0.425, 0.45, 0.475, 0.5, 0.525, 0.55, 0.575, 0.6, 0.625},
    {217.0, 249.0, 266.0, 275.0, 282.0, 288.0, 293.8, 299.8, 305.7, 311.5, 317.0, 322.8,
     329.6, 335.9, 342.1, 345.0, 358.4, 368.2, 380.0, 392.2, 406.5, 421.0, 435.8, 440.8},
};

double chart_interpolate(const double table[2][24], double x)
{
    const double* h = table[0];
    const double* f = table[1];
    double c[chart_points];
    double d[chart_points];

    // Start from the nearest height; of two equally near, the lower one.
    int j = 0;
    double ndf = std::fabs(x - h[0]);
    for (int i = 0; i < chart_points; i++) {
        double df = std::fabs(x - h[i]);
        if (df == 0.0)
            return f[i];
        if (df < ndf) {
            j = i;
            ndf = df;
        }
        c[i] = f[i];
        d[i] = f[i] + chart_tiny;
    }

    double yy = f[j];
    j--;
    for (int m = 1; m < chart_points; m++) {
        int nm = chart_points - m;
        for (int i = 0; i < nm; i++) {
            int ii = i + 1;
            double t = ((h[i] - x) * d[i]) / (h[i + m] - x);
            double dd = t - c[ii];
            if (dd == 0.0)
                dd = chart_tiny;
            dd = (c[ii] - d[i]) / dd;
            d[i] = c[ii] * dd;
            c[i] = t * dd;
        }
        // Keep the path through the tableau near its middle.
        bool up = 2 * (j + 1) < nm;
        double correction = up ? c[j + 1] : d[j];
        // Tested as a double so that a huge correction never has to fit an int.
        if (std::fabs(correction) * chart_stop_scale < 1.0)
            break;
        yy += correction;
        if (!up)
            j--;
    }
    return yy;
}

double chart_field(double ant_wl)
{
    const double* h = fig8_array[0];
    const double* f = fig8_array[1];
    double y = chart_interpolate(fig8_array, ant_wl);

    int k = 0;
    while (k < chart_points - 2 && h[k + 1] <= ant_wl)
        k++;
    // The rational function has poles inside the chart; never leave the span of the two points around x.
    double lo = std::fmin(f[k], f[k + 1]);
    double hi = std::fmax(f[k], f[k + 1]);
    if (y >= lo && y <= hi)
        return y;
    return f[k] + (f[k + 1] - f[k]) * (ant_wl - h[k]) / (h[k + 1] - h[k]);
}

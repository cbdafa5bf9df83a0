#pragma once

#include "model/chart.h"

struct re_rad_inputs {
    double ant_e_fld, freq, ant_wl, dist, effect;
};

// every working value of the estimate, in the order they are computed
struct re_rad_working {
    double eo_half, incident_fld, pwr_density, wl, half_area, rad_e_fld, gain, re_rad_area, pwr_asorb, re_rad;
};
// Worst-case re-radiated field of a structure; `curve` supplies its effective field for 1 kW
// (the screen passes one that also shows a notice).
re_rad_working re_rad_estimate(const re_rad_inputs& in, double (*curve)(double) = chart_field);

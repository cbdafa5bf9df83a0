#include "model/estimate.h"

#include "model/wavelength.h"

#include <cmath>

namespace {

// Half-wave dipole's effective field: 137.57 mV/m at 1 mile, expressed at 1 km.
constexpr double eo_half_fld = 221.39745408;
constexpr double mv_to_v = 0.001;
// Free-space impedance in ohms; these digits, a little above 120 pi, are the ones the results rest on.
constexpr double free_space_ohms = 376.99111848;
constexpr double dipole_gain = 1.6438;
// A little above 4 pi, kept at these digits for the same reason.
constexpr double four_pi = 12.566370616;
// The power, in W, to which the chart's field refers.
constexpr double chart_watts = 1000.0;
// Half the absorbed power is radiated again.
constexpr double re_rad_share = 0.5;

} // namespace

re_rad_working re_rad_estimate(const re_rad_inputs& in, double (*curve)(double))
{
    re_rad_working w;
    w.eo_half = eo_half_fld;
    w.incident_fld = mv_to_v * in.ant_e_fld / in.dist;
    w.pwr_density = w.incident_fld * w.incident_fld / free_space_ohms;
    w.wl = wavelength_m(in.freq);
    w.half_area = dipole_gain * w.wl * w.wl / four_pi;
    w.rad_e_fld = curve(in.ant_wl);
    w.gain = (w.rad_e_fld / w.eo_half) * (w.rad_e_fld / w.eo_half);
    w.re_rad_area = w.gain * w.half_area;
    w.pwr_asorb = w.re_rad_area * w.pwr_density;
    w.re_rad = (w.rad_e_fld / std::sqrt(chart_watts)) * std::sqrt(w.pwr_asorb * re_rad_share * in.effect);
    return w;
}

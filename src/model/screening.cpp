#include "model/screening.h"

#include "model/wavelength.h"

#include <cmath>
#include <limits>

namespace {

constexpr double m_per_km = 1000.0;

// A value typed exactly on a bound reaches it through unit conversions that may round its last
// digit either way (0.2997 km and 299.7 m, 49.95 m and 60 deg at 1 MHz): within this share of
// the bound it counts as on the bound.
constexpr double on_bound_share = 1e-9;

bool within(double value, double bound)
{
    return value <= bound * (1.0 + on_bound_share);
}

fcc_screening screen(const screening_rule& rule, double wavelength, double dist_km, double height_deg)
{
    // Scaled in metres first, so that 10 wavelengths at 999 kHz are exactly 3 km.
    double limit_km = rule.distance_limit_m(wavelength) / m_per_km;
    bool near_enough = within(dist_km, limit_km);
    bool tall_enough = !within(height_deg, rule.height_limit_deg);
    return {.distance_limit_km = limit_km,
        .height_limit_deg = rule.height_limit_deg,
        .applies = near_enough && tall_enough,
        .near_enough = near_enough,
        .tall_enough = tall_enough};
}

} // namespace

fcc_screening screen_non_directional(double freq, double dist_km, double height_deg)
{
    return screen(non_directional_rule, wavelength_m(freq), dist_km, height_deg);
}

fcc_screening screen_directional(double freq, double dist_km, double height_deg)
{
    return screen(directional_rule, wavelength_m(freq), dist_km, height_deg);
}

fcc_screening screen_non_directional_in(double wavelength, double dist_km, double height_deg)
{
    return screen(non_directional_rule, wavelength, dist_km, height_deg);
}

fcc_screening screen_directional_in(double wavelength, double dist_km, double height_deg)
{
    return screen(directional_rule, wavelength, dist_km, height_deg);
}

double ripple_db(double re_rad_1km, double field_1km)
{
    double x = re_rad_1km / field_1km;
    if (x >= 1.0)
        return std::numeric_limits<double>::infinity();
    return -20.0 * std::log10(1.0 - x);
}

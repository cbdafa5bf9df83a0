#include "model/screening.h"

#include "model/wavelength.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One station kind's distance and height limits.
struct screening_rule {
    double wavelengths;     // the distance limit in wavelengths
    double distance_cap_km; // and never beyond this
    double height_limit_deg;
};

constexpr screening_rule non_directional_rule{
    .wavelengths = 1.0,
    .distance_cap_km = std::numeric_limits<double>::infinity(),
    .height_limit_deg = 60.0,
};
constexpr screening_rule directional_rule{
    .wavelengths = 10.0,
    .distance_cap_km = 3.0,
    .height_limit_deg = 36.0,
};

constexpr double m_per_km = 1000.0;

// A value typed exactly on a bound reaches it through unit conversions that may round its last
// digit either way (0.2997 km and 299.7 m, 49.95 m and 60 deg at 1 MHz): within this share of
// the bound it counts as on the bound.
constexpr double on_bound_share = 1e-9;

bool within(double value, double bound)
{
    return value <= bound * (1.0 + on_bound_share);
}

// Wavelengths are scaled in metres first, so that 10 wavelengths at 999 kHz are exactly 3 km.
double wavelengths_km(double count, double wavelength)
{
    return count * wavelength / m_per_km;
}

fcc_screening screen(const screening_rule& rule, double wavelength, double dist_km, double height_deg)
{
    double limit_km = std::min(wavelengths_km(rule.wavelengths, wavelength), rule.distance_cap_km);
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

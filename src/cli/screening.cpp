#include "cli/screening.h"

#include "station/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double nd_wavelengths = 1.0;
constexpr double nd_height_deg = 60.0;
constexpr double da_wavelengths = 10.0;
constexpr double da_distance_cap_km = 3.0;
constexpr double da_height_deg = 36.0;

// A value typed exactly on a bound reaches it through unit conversions that may round its last
// digit either way (0.2997 km and 299.7 m, 49.95 m and 60 deg at 1 MHz): within this share of
// the bound it counts as on the bound.
constexpr double on_bound_share = 1e-9;

bool within(double value, double bound)
{
    return value <= bound * (1.0 + on_bound_share);
}

fcc_screening screen(double limit_km, double height_limit_deg, double dist_km, double height_deg)
{
    return {limit_km, height_limit_deg, within(dist_km, limit_km) && !within(height_deg, height_limit_deg)};
}

// Wavelengths are scaled in metres first, so that 10 wavelengths at 999 kHz are exactly 3 km.
double wavelengths_km(double count, double freq)
{
    return km_from_m(count * wavelength_m(freq));
}

} // namespace

fcc_screening screen_non_directional(double freq, double dist_km, double height_deg)
{
    return screen(wavelengths_km(nd_wavelengths, freq), nd_height_deg, dist_km, height_deg);
}

fcc_screening screen_directional(double freq, double dist_km, double height_deg)
{
    double limit_km = std::min(wavelengths_km(da_wavelengths, freq), da_distance_cap_km);
    return screen(limit_km, da_height_deg, dist_km, height_deg);
}

double ripple_db(double re_rad_1km, double field_1km)
{
    double x = re_rad_1km / field_1km;
    if (x >= 1.0)
        return std::numeric_limits<double>::infinity();
    return -20.0 * std::log10(1.0 - x);
}

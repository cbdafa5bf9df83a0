// The tower-construction notice criteria of 47 CFR 1.30002 and the pattern ripple a
// re-radiating structure can cause, as plain readings over the program's values.
#pragma once

#include <algorithm>
#include <limits>

// One station kind's rule: notice for a structure within `wavelengths` of the station (and
// never beyond `distance_cap_km`) that is taller than `height_limit_deg` electrical degrees.
struct screening_rule {
    double wavelengths;
    double distance_cap_km;
    double height_limit_deg;

    // The distance limit for a station of this wavelength, in metres.
    constexpr double distance_limit_m(double wavelength_m) const
    {
        return std::min(wavelengths * wavelength_m, distance_cap_km * 1000.0);
    }
};

// The rules of 1.30002, the one place their numbers are written: the screening, the maps'
// circles and the sweep plot's notice heights read them.
inline constexpr screening_rule non_directional_rule{
    .wavelengths = 1.0,
    .distance_cap_km = std::numeric_limits<double>::infinity(),
    .height_limit_deg = 60.0,
};
inline constexpr screening_rule directional_rule{
    .wavelengths = 10.0,
    .distance_cap_km = 3.0,
    .height_limit_deg = 36.0,
};

// One station kind's criteria: the structure is near enough and tall enough.
struct fcc_screening {
    double distance_limit_km; // within this distance, bound included
    double height_limit_deg;  // and taller than this many electrical degrees
    bool applies;             // both of the two below
    bool near_enough, tall_enough;
};

fcc_screening screen_non_directional(double freq, double dist_km, double height_deg);
fcc_screening screen_directional(double freq, double dist_km, double height_deg);
// The same two readings with the wavelength, in metres, given rather than the chart's.
fcc_screening screen_non_directional_in(double wavelength_m, double dist_km, double height_deg);
fcc_screening screen_directional_in(double wavelength_m, double dist_km, double height_deg);

// The largest deviation in dB that a field re-radiated equally in every direction can
// cause in the station's pattern at 1 km: -20 log10(1 - x) for x = re_rad / field,
// infinite when x reaches 1.
double ripple_db(double re_rad_1km, double field_1km);
// What a non-directional station's pattern may deviate by.
constexpr double non_directional_ripple_limit_db = 2.0;

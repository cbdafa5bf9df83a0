// The tower-construction notice criteria of 47 CFR 1.30002 and the pattern ripple a
// re-radiating structure can cause, as plain readings over the program's values.
#pragma once

// One station kind's criteria: the structure is near enough and tall enough.
struct fcc_screening {
    double distance_limit_km; // within this distance, bound included
    double height_limit_deg;  // and taller than this many electrical degrees
    bool applies;             // both of the two below
    bool near_enough, tall_enough;
};

// A non-directional station: within one wavelength and taller than 60 degrees.
fcc_screening screen_non_directional(double freq, double dist_km, double height_deg);
// A directional station: within the lesser of 10 wavelengths and 3 km, taller than 36 degrees.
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

// The units the effective field, the distance and the height may be typed in, once for the
// screen's unit menus and the command line's suffixes. Each table lists its units in the
// order the command line names them.
#pragma once

#include "station/units.h"

#include <string_view>

// mV/m at 1 km or at 1 mile; the field is kept at 1 km.
struct field_unit {
    const char* keys;        // the keys that choose it on the screen
    std::string_view suffix; // after "@1" on the command line, as in "1000@1km"
    double (*km_from)(double typed);
    double (*from_km)(double field_1km);
};

inline constexpr field_unit field_at_km{
    .keys = "Kk",
    .suffix = "km",
    .km_from = [](double field) { return field; },
    .from_km = [](double field) { return field; },
};
inline constexpr field_unit field_at_mile{
    .keys = "Mm",
    .suffix = "mi",
    .km_from = field_km_from_mile,
    .from_km = field_mile_from_km,
};
inline constexpr const field_unit* field_units[] = {&field_at_km, &field_at_mile};

// The distance is kept in km.
struct distance_unit {
    const char* keys;
    std::string_view suffix;
    double (*km_from)(double typed);
};

// Lower-case m is the metre as well as upper-case M: the mile is I.
inline constexpr distance_unit distance_in_miles{.keys = "Ii", .suffix = "mi", .km_from = km_from_miles};
inline constexpr distance_unit distance_in_ft{.keys = "Ff", .suffix = "ft", .km_from = km_from_ft};
inline constexpr distance_unit distance_in_km{
    .keys = "Kk",
    .suffix = "km",
    .km_from = [](double km) { return km; },
};
inline constexpr distance_unit distance_in_m{.keys = "Mm", .suffix = "m", .km_from = km_from_m};
inline constexpr const distance_unit* distance_units[] = {
    &distance_in_miles, &distance_in_ft, &distance_in_km, &distance_in_m};

// The height is kept in wavelengths; feet and metres go through the wavelength at a
// frequency in MHz, which the other units ignore.
struct height_unit {
    const char* keys;
    std::string_view suffix;
    bool needs_freq;
    double (*wl_from)(double typed, double freq);
    double (*from_wl)(double wl, double freq);
};

inline constexpr height_unit height_in_wl{
    .keys = "Ww",
    .suffix = "wl",
    .needs_freq = false,
    .wl_from = [](double wl, double) { return wl; },
    .from_wl = [](double wl, double) { return wl; },
};
inline constexpr height_unit height_in_ft{
    .keys = "Ff",
    .suffix = "ft",
    .needs_freq = true,
    .wl_from = [](double ft, double freq) { return wl_from_m(m_from_ft(ft), freq); },
    .from_wl = [](double wl, double freq) { return ft_from_m(m_from_wl(wl, freq)); },
};
inline constexpr height_unit height_in_m{
    .keys = "Mm",
    .suffix = "m",
    .needs_freq = true,
    .wl_from = wl_from_m,
    .from_wl = m_from_wl,
};
inline constexpr height_unit height_in_deg{
    .keys = "Dd",
    .suffix = "deg",
    .needs_freq = false,
    .wl_from = [](double deg, double) { return wl_from_deg(deg); },
    .from_wl = [](double wl, double) { return deg_from_wl(wl); },
};
inline constexpr const height_unit* height_units[] = {
    &height_in_wl, &height_in_ft, &height_in_m, &height_in_deg};

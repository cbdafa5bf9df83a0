// The units and accepted ranges of the station and structure data, kept here alone so
// that every way of entering a value converts and tests it alike.
#pragma once

#include "model/wavelength.h"

constexpr double km_per_mile = 1.609344;
// Not 0.3048: the height and distance entries have always used this factor.
constexpr double m_per_ft = 0.30481;
constexpr double ft_per_mile = 5280.0;
constexpr double m_per_km = 1000.0;
constexpr double deg_per_wl = 360.0;

// Both bounds are accepted.
struct value_range {
    double low;
    double high;
};

constexpr value_range ant_e_fld_range{1.0, 10000.0}; // mV/m at 1 km
constexpr value_range direction_range{0.0, 360.0};   // degrees azimuth
constexpr value_range freq_range{0.54, 1.7};         // MHz
constexpr value_range ant_wl_range{0.05, 0.625};     // the span of the effective-field chart
// Just under ten miles, so that exactly 10 miles is refused.
constexpr value_range dist_range{0.03, 16.09343998}; // km
constexpr value_range effect_range{0.1, 0.9999};

// Written so that a NaN is out of every range.
constexpr bool in_range(double value, value_range range)
{
    return value >= range.low && value <= range.high;
}

// The effective field: the same factor turns mV/m at 1 mile into mV/m at 1 km.
constexpr double field_km_from_mile(double field)
{
    return field * km_per_mile;
}
constexpr double field_mile_from_km(double field)
{
    return field / km_per_mile;
}

constexpr double km_from_miles(double miles)
{
    return miles * km_per_mile;
}
constexpr double miles_from_km(double km)
{
    return km / km_per_mile;
}
constexpr double km_from_ft(double ft)
{
    return ft * m_per_ft / m_per_km;
}
constexpr double km_from_m(double m)
{
    return m / m_per_km;
}
constexpr double m_from_km(double km)
{
    return km * m_per_km;
}
constexpr double ft_from_miles(double miles)
{
    return miles * ft_per_mile;
}

constexpr double m_from_ft(double ft)
{
    return ft * m_per_ft;
}
constexpr double ft_from_m(double m)
{
    return m / m_per_ft;
}
constexpr double khz_from_mhz(double mhz)
{
    return mhz * khz_per_mhz;
}
constexpr double wl_from_m(double m, double freq)
{
    return m / wavelength_m(freq);
}
// The product first: wl * wavelength_m(freq) can round the last digit the other way.
constexpr double m_from_wl(double wl, double freq)
{
    return (wl * light_km_s) / (khz_per_mhz * freq);
}
constexpr double wl_from_deg(double deg)
{
    return deg / deg_per_wl;
}
constexpr double deg_from_wl(double wl)
{
    return deg_per_wl * wl;
}

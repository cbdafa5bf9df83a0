// The wavelength of a frequency, shared with everything that converts heights.
#pragma once

#include <optional>

// The chart's and the screen's wavelength takes light at 299,700 km/s, as the 1992 program
// did: its heights in metres and its worked example stand on it. The distances and
// heights of 47 CFR 1.30002 counted from FCC data use the physical wavelength below.

// Speed of light in km/s, over the frequency in kHz, gives metres.
constexpr double light_km_s = 299700.0;
constexpr double khz_per_mhz = 1000.0;

constexpr double wavelength_m(double freq)
{
    return light_km_s / (khz_per_mhz * freq);
}

// The speed of light in vacuum, m/s, exact by the definition of the metre.
constexpr double light_m_s = 299792458.0;
constexpr double hz_per_mhz = 1e6;

constexpr double physical_wavelength_m(double freq)
{
    return light_m_s / (hz_per_mhz * freq);
}

// Wavelengths counted on the physical wavelength, as the chart's wavelengths of the same metres: a
// shade more (0.25 is 74.948 m at 1 MHz, 0.25008 of 299.7 m). The model counts its wires' metres
// in the chart's wavelengths, so a height typed in wavelengths or degrees goes through this.
constexpr double chart_wl_from_physical_wl(double wl)
{
    return wl * light_m_s / (light_km_s * 1000.0);
}
constexpr double physical_wl_from_chart_wl(double wl)
{
    return wl * (light_km_s * 1000.0) / light_m_s;
}

// A wire's height as the model takes it, in the chart's wavelengths of its metres: its height
// in physical wavelengths where it has one (typed in wavelengths or degrees), else the chart's.
constexpr double model_wire_wl(std::optional<double> physical_wl, double chart_wl)
{
    return physical_wl ? chart_wl_from_physical_wl(*physical_wl) : chart_wl;
}

// The wavelength of a frequency, shared with everything that converts heights.
#pragma once

// Speed of light in km/s, over the frequency in kHz, gives metres.
constexpr double light_km_s = 299700.0;
constexpr double khz_per_mhz = 1000.0;

constexpr double wavelength_m(double freq)
{
    return light_km_s / (khz_per_mhz * freq);
}

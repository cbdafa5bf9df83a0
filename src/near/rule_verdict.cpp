/*
 * Screens one pair four times: as given, with the distance shortened and lengthened by the
 * position's accuracy, and with the wavelength rounded. The first screening is the verdict, and
 * the others only mark it borderline where they disagree. The reach at the end is built from the
 * same rounded wavelength and accuracy, so a change to what counts as borderline must be made
 * there too.
 */
#include "near/rule_verdict.h"

#include "model/wavelength.h"

#include <algorithm>

namespace {

constexpr double m_per_km = 1000.0;
constexpr double deg_per_wl = 360.0;

// Some screening tools count the wavelength as 300 m at 1 MHz.
constexpr double rounded_wavelength_m(double freq_mhz)
{
    return 300.0 / freq_mhz;
}

fcc_screening screen_in(bool directional, double wavelength, double distance_km, double height_deg)
{
    return directional ? screen_directional_in(wavelength, distance_km, height_deg)
                       : screen_non_directional_in(wavelength, distance_km, height_deg);
}

} // namespace

rule_verdict judge_pair(const rule_inputs& in)
{
    double wavelength = physical_wavelength_m(in.freq_mhz);
    double rounded = rounded_wavelength_m(in.freq_mhz);
    double height_deg = deg_per_wl * in.height_m / wavelength;
    // The height is counted again in the rounded wavelength: 75 m at 1 MHz is exactly 90 degrees
    // here, but about 90.06 in the physical one.
    double rounded_height_deg = deg_per_wl * in.height_m / rounded;
    double accuracy_km = in.position_accuracy_m / m_per_km;

    fcc_screening verdict = screen_in(in.directional, wavelength, in.distance_km, height_deg);
    fcc_screening nearer = screen_in(in.directional, wavelength, in.distance_km - accuracy_km, height_deg);
    fcc_screening farther = screen_in(in.directional, wavelength, in.distance_km + accuracy_km, height_deg);
    fcc_screening rounded_verdict = screen_in(in.directional, rounded, in.distance_km, rounded_height_deg);
    return {.screening = verdict,
        .wavelength_m = wavelength,
        .height_deg = height_deg,
        .paragraph = in.directional ? "1.30002(b)" : "1.30002(a)",
        .distance_borderline = nearer.near_enough != verdict.near_enough ||
            farther.near_enough != verdict.near_enough || rounded_verdict.near_enough != verdict.near_enough,
        .height_borderline = rounded_verdict.tall_enough != verdict.tall_enough};
}

double rule_reach_km(double freq_mhz, bool directional, double position_accuracy_m)
{
    // The 300/f wavelength is the longer, so its limit is the farther; the margin covers a
    // distance the screening counts as on its bound.
    constexpr double margin_share = 1e-6;
    // Only the limit is read from this screening, so distance and height can be zero.
    double limit_km = screen_in(directional, rounded_wavelength_m(freq_mhz), 0.0, 0.0).distance_limit_km;
    return limit_km * (1.0 + margin_share) + position_accuracy_m / m_per_km;
}

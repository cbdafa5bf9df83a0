/*
 * Settles one scale, k, at construction; a non-directional station returns it for every azimuth,
 * while a directional one multiplies it by its unit pattern.
 */
#include "near/station_field.h"

#include <cmath>

station_field::station_field(const station_radiation& station) : directional(station.directional), k(0.0)
{
    if (!directional) {
        // Field grows as the root of power: 100 mV/m at 4 kW gives 200.
        k = station.rms_mv_m * std::sqrt(station.power_kw);
        return;
    }
    if (station.towers.size() < 2)
        return;
    towers = station.towers;
    positions = array_positions(towers);
    double unit_rms = unit_pattern_rms(towers);
    if (unit_rms > 0.0)
        k = station.rms_mv_m / unit_rms;
}

std::optional<double> station_field::toward(double azimuth_deg) const
{
    if (!directional)
        return k;
    if (towers.empty() || k <= 0.0)
        return std::nullopt;
    return k * unit_pattern_field(towers, positions, azimuth_deg);
}

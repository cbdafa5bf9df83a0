// A station's theoretical field toward an azimuth, from its antenna system as FCC data
// give it: mV/m at 1 km.
#pragma once

#include "model/standard_pattern.h"

#include <optional>
#include <vector>

struct station_radiation {
    bool directional;
    // The theoretical RMS in mV/m at 1 km, as the database keeps it: at the nominal power for
    // a directional system, at 1 kW for a non-directional one.
    double rms_mv_m;
    double power_kw;
    // A directional system's towers; a non-directional one needs none.
    std::vector<array_element> towers;
};

class station_field {
public:
    explicit station_field(const station_radiation& station);
    // Empty for a directional system without two towers to make its pattern of.
    std::optional<double> toward(double azimuth_deg) const;

private:
    bool directional;
    std::vector<array_element> towers;
    std::vector<array_position> positions;
    double k; // the unit pattern's field scaled to the RMS, or the circle's field
};

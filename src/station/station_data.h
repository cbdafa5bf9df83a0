// The station and structure data. Zero means not entered yet, or rejected.
#pragma once

namespace station {

extern double ant_e_fld; // effective field toward the structure, mV/m at 1 km
extern double direction; // azimuth from the antenna to the structure, degrees
extern double freq;      // MHz
extern double ant_wl;    // structure height in wavelengths: the one that counts
extern double ant_ft;    // the same height in feet, metres and electrical degrees,
extern double ant_m;     // derived from ant_wl at the last accepted height entry
extern double ant_deg;
extern double dist;   // distance from the antenna to the structure, km
extern double effect; // efficiency estimate of the structure as a radiator

void zero_station_data();

} // namespace station

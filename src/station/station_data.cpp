/*
 * Holds the one shared copy of the station values; zero_station_data returns them all to the
 * not-entered state together.
 */
#include "station/station_data.h"

namespace station {

double ant_e_fld;
double direction;
double freq;
double ant_wl;
double ant_ft;
double ant_m;
double ant_deg;
double dist;
double effect;

void zero_station_data()
{
    freq = 0.0;
    direction = 0.0;
    ant_e_fld = 0.0;
    ant_wl = 0.0;
    ant_ft = 0.0;
    ant_m = 0.0;
    ant_deg = 0.0;
    dist = 0.0;
    effect = 0.0;
}

} // namespace station

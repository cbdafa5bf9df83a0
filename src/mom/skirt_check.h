#pragma once

#include "mom/cross_check.h"

// A grounded tower detuned by a skirt: the reactance between the skirt's ring and the base that
// leaves the least re-radiated field, from the compensation-theorem circle of the skirt's port (a
// grazing-wave run with the port shorted and a run driven at it, on one factored matrix), or the
// field a given reactance leaves. Without a bond height, the one that leaves the least is found
// over a grid of heights and again over a finer grid round the best, each grid in one nec2c process.

// Bond heights tried from above the ring to the top, then as many again between the best one's
// neighbours.
constexpr int skirt_top_steps = 24;

// `ant_wl` and `freq_mhz` the tower's, `incident_fld` the station's field at it (mV/m) and
// `grounded_1km` the grounded tower's field without the skirt that the share is taken of. The
// options give the tower's radius, the network's series loss, nec2c and the kept decks' name
// (NAME-skirt, and NAME-skirt-search1 and -search2 for the bond's two grids).
skirt_result skirt_check(double ant_wl, double freq_mhz, double incident_fld, double grounded_1km,
    const skirt_request& request, const mom_options& options);

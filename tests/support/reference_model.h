// A second computation of the chart reading and the re-radiation estimate, written
// apart from the program's model so that the checks do not share its faults.
#pragma once

// The chart's field in mV/m at 1 km for 1 kW at `wl` wavelengths (0.05 to 0.625):
// the monotone piecewise-cubic Hermite curve through the 24 chart points.
double reference_chart(double wl);
// The re-radiated field in mV/m at 1 km, from the data as stored.
double reference_re_rad(double field_km, double freq_mhz, double wl, double dist_km, double efficiency);

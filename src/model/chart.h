#pragma once
// FCC chart 73.190 Figure 8, Curve A: row 0 heights in wavelengths, row 1 effective field in mV/m at 1 km
// for 1 kW. The 0.55 wavelength point holds 406.5; the printed 466.5 is a misprint the theory rules out.
extern const double fig8_array[2][24];
// Bulirsch-Stoer rational interpolation through all 24 points of a table, with no guard on the result;
// a table height returns its own value at once.
double chart_interpolate(const double table[2][24], double x);
// The chart's effective field at a height, kept within the span of the two chart points around it.
double chart_field(double ant_wl);

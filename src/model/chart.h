#pragma once
// FCC chart 73.190 Figure 8, Curve A: row 0 heights in wavelengths, row 1 effective field in mV/m at 1 km
// for 1 kW. The 0.55 wavelength point holds 406.5; the printed 466.5 is a misprint the theory rules out.
extern const double fig8_array[2][24];
// Monotone piecewise-cubic Hermite interpolation (Fritsch and Carlson) through the 24 points of a table:
// it rises and falls only where the table does and never leaves the span of the two points around x.
// A table height returns its own value.
double chart_interpolate(const double table[2][24], double x);
// The chart's effective field at a height.
double chart_field(double ant_wl);

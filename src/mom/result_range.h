// Whether a cross-check's numbers can be told as they are: nec2c can print numbers that are
// finite and still mean nothing (9.99999E+307 in every column), which give infinities and NaNs
// once multiplied out.
#pragma once

#include "mom/cross_check.h"

// The most a structure near an AM station can re-radiate, in mV/m at 1 km: a thousand times the
// strongest effective field a station has.
constexpr double mom_most_field_1km = 1e7;

// The least a structure in a station's field re-radiates unless it is detuned, in mV/m at 1 km:
// a structure 0.05 wavelength tall 16 km from a station of 1 mV/m gives thousands of times more.
constexpr double mom_least_field_1km = 1e-9;

// "" or why not: the first number that is not finite, or a field outside those bounds (a
// detuned field may be anything down to 0).
std::string mom_result_out_of_range(const mom_result& result);

#pragma once

#include <numbers>

// A lattice tower as one wire: the radius of the circle whose circumference is the sum of its face
// widths (3W / 2 pi for three faces, 4W / 2 pi for four), the equivalent FCC moment-method practice
// uses.
constexpr double lattice_radius_m(double face_width_m, int faces)
{
    return faces * face_width_m / (2.0 * std::numbers::pi);
}

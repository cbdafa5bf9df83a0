#pragma once

#include <cmath>
#include <numbers>

// A lattice tower as one wire: the radius of the circle whose circumference is the sum of its face
// widths (3W / 2 pi for three faces, 4W / 2 pi for four), the equivalent FCC moment-method practice
// uses.
constexpr double lattice_radius_m(double face_width_m, int faces)
{
    return faces * face_width_m / (2.0 * std::numbers::pi);
}

// A lattice's faces: how many and how wide each is, in metres.
struct lattice_faces {
    double width_m;
    int faces;
};

// The distance from a lattice's axis to the middle of each face: the inradius of the regular
// triangle or square of its faces (W / 2 tan(pi / N): 0.289 W for three faces, 0.5 W for four).
inline double lattice_face_distance_m(const lattice_faces& lattice)
{
    return lattice.width_m / (2.0 * std::tan(std::numbers::pi / lattice.faces));
}

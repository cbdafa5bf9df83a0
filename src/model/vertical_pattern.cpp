#include "model/vertical_pattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;
// eta0 / 2 pi with eta0 taken as 120 pi ohms, the field of 1 A in mV/m at 1 km
constexpr double mv_m_per_amp_at_1km = 60.0;

// The vertical field of a section carrying sin(X - z) from z = P to z = Q (radians) over a perfect
// ground, at u = sin(elevation), times (1 - u^2): integral of sin(X - z) cos(u z) dz.
double section(double x, double p, double q, double u)
{
    auto end = [&](double z) {
        return std::cos(x - z) * std::cos(u * z) - u * std::sin(x - z) * std::sin(u * z);
    };
    return end(q) - end(p);
}

// The largest |sin| over [a, b] (radians, a <= b).
double peak_sine(double a, double b)
{
    double first_crest = std::ceil((a - std::numbers::pi / 2.0) / std::numbers::pi);
    if (std::numbers::pi / 2.0 + first_crest * std::numbers::pi <= b)
        return 1.0;
    return std::max(std::fabs(std::sin(a)), std::fabs(std::sin(b)));
}

struct radians {
    double a, b, c, d;
};

radians radians_of(const tower_shape& t)
{
    double loading = t.kind == tower_kind::plain ? 0.0 : t.loading_deg;
    return {t.height_deg * radians_per_degree, loading * radians_per_degree,
        t.total_height_deg * radians_per_degree, t.upper_loading_deg * radians_per_degree};
}

// The upper section's current amplitude over the lower's: the two meet at the section's top.
double upper_share(const radians& r)
{
    double delta = r.c + r.d - r.a;
    return std::sin(r.b) / std::sin(delta);
}

// The tower's vertical field at u = sin(elevation), times (1 - u^2), for 1 A in the lower section.
double tower_field(const tower_shape& t, double u)
{
    radians r = radians_of(t);
    double lower = section(r.a + r.b, 0.0, r.a, u);
    if (t.kind != tower_kind::sectionalized)
        return lower;
    return lower + upper_share(r) * section(r.c + r.d, r.a, r.c, u);
}

} // namespace

double tower_apparent_height_deg(const tower_shape& t)
{
    switch (t.kind) {
    case tower_kind::plain: return t.height_deg;
    case tower_kind::top_loaded: return t.height_deg + t.loading_deg;
    case tower_kind::sectionalized: return t.total_height_deg + t.upper_loading_deg;
    }
    return t.height_deg;
}

std::string tower_shape_error(const tower_shape& t)
{
    if (!(t.height_deg > 0.0))
        return "a tower needs a height above 0 electrical degrees";
    if (t.kind == tower_kind::sectionalized) {
        if (!(t.total_height_deg > t.height_deg))
            return "a sectionalized tower's whole height must exceed its lower section's";
        double delta = t.total_height_deg + t.upper_loading_deg - t.height_deg;
        if (std::fabs(std::sin(delta * radians_per_degree)) < 1e-12)
            return "a sectionalized tower's upper section carries no current where it meets the lower";
    }
    if (!(std::fabs(tower_field(t, 0.0)) > 1e-12))
        return "the tower's assumed current radiates nothing along the ground";
    return "";
}

double vertical_factor(const tower_shape& t, double elevation_deg)
{
    // f is a ratio to the horizon: exactly 1 there, so the horizon's figures need no rounding of it
    if (elevation_deg == 0.0)
        return 1.0;
    double theta = elevation_deg * radians_per_degree;
    double c = std::cos(theta);
    // a vertical current sends nothing straight up
    if (elevation_deg >= 90.0 || c <= 0.0)
        return 0.0;
    return tower_field(t, std::sin(theta)) / (c * tower_field(t, 0.0));
}

double tower_horizon_mv_m_per_amp(const tower_shape& t)
{
    return mv_m_per_amp_at_1km * tower_field(t, 0.0);
}

double tower_peak_current_share(const tower_shape& t)
{
    radians r = radians_of(t);
    // along the lower section the current's argument G - z runs from B up to G
    double peak = peak_sine(r.b, r.a + r.b);
    if (t.kind == tower_kind::sectionalized)
        peak = std::max(peak, std::fabs(upper_share(r)) * peak_sine(r.d, r.c + r.d - r.a));
    return peak;
}

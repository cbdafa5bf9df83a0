#include "model/standard_pattern.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;
// The standard pattern is 5% above the root sum of squares of the theoretical field and Q.
constexpr double standard_factor = 1.05;
constexpr double q_rss_share = 0.025;
constexpr double q_power_factor = 10.0;

// The smaller angle between two azimuths, 0 to 180 degrees.
double azimuth_apart(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

std::string text(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The weight of an augmentation at an azimuth: cos^2 of 180 degrees times the distance from its
// central azimuth over its span, and none outside half the span.
double augmentation_weight(const augmentation& a, double azimuth_deg)
{
    double apart = azimuth_apart(azimuth_deg, a.azimuth_deg);
    if (apart > a.span_deg / 2.0)
        return 0.0;
    double c = std::cos(std::numbers::pi * apart / a.span_deg);
    return c * c;
}

// The squared field each augmentation adds at its full weight, taken on the pattern the ones with
// lower central azimuths left; the augmentations come back in that order.
std::string augmentation_added(std::vector<augmentation>& augmentations, std::vector<double>& added,
    const std::function<double(double)>& standard_at)
{
    std::sort(augmentations.begin(), augmentations.end(),
        [](const augmentation& a, const augmentation& b) { return a.azimuth_deg < b.azimuth_deg; });
    for (const augmentation& a : augmentations) {
        double before = standard_at(a.azimuth_deg);
        before *= before;
        for (size_t m = 0; m < added.size(); m++)
            before += added[m] * augmentation_weight(augmentations[m], a.azimuth_deg);
        double centre = std::sqrt(before);
        if (a.radiation_mv_m < centre)
            return "the augmentation at " + text(a.azimuth_deg) + " degrees asks for " +
                text(a.radiation_mv_m) + " mV/m, below the pattern's " + text(centre) +
                " mV/m there; an augmentation only raises the pattern";
        added.push_back(a.radiation_mv_m * a.radiation_mv_m - before);
    }
    return "";
}

} // namespace

std::vector<array_position> array_positions(const std::vector<array_element>& elements)
{
    std::vector<array_position> at;
    for (const array_element& e : elements) {
        array_position from = e.ref == array_ref::previous && !at.empty() ? at.back() : array_position{0, 0};
        double bearing = e.orientation_deg * radians_per_degree;
        at.push_back({from.east_deg + e.spacing_deg * std::sin(bearing),
            from.north_deg + e.spacing_deg * std::cos(bearing)});
    }
    return at;
}

double unit_pattern_rms(const std::vector<array_element>& elements)
{
    std::vector<array_position> at = array_positions(elements);
    double sum = 0.0;
    for (size_t i = 0; i < elements.size(); i++) {
        for (size_t j = 0; j < elements.size(); j++) {
            double apart = std::hypot(at[i].east_deg - at[j].east_deg, at[i].north_deg - at[j].north_deg);
            sum += elements[i].field_ratio * elements[j].field_ratio *
                std::cos((elements[i].phase_deg - elements[j].phase_deg) * radians_per_degree) *
                std::cyl_bessel_j(0.0, apart * radians_per_degree);
        }
    }
    return std::sqrt(std::max(sum, 0.0));
}

double unit_pattern_field(
    const std::vector<array_element>& elements, const std::vector<array_position>& at, double azimuth_deg)
{
    double phi = azimuth_deg * radians_per_degree;
    std::complex<double> sum;
    for (size_t i = 0; i < elements.size(); i++) {
        // the spacing along the azimuth: S cos(phi_i - phi), from the place's east and north parts
        double along = at[i].east_deg * std::sin(phi) + at[i].north_deg * std::cos(phi);
        sum += std::polar(elements[i].field_ratio, (along + elements[i].phase_deg) * radians_per_degree);
    }
    return std::abs(sum);
}

double pattern_rms(const std::vector<double>& fields)
{
    double sum = 0.0;
    for (double f : fields)
        sum += f * f;
    return fields.empty() ? 0.0 : std::sqrt(sum / fields.size());
}

standard_pattern standard_pattern_compute(const pattern_inputs& in)
{
    standard_pattern p{};
    double unit_rms = unit_pattern_rms(in.elements);
    if (!(unit_rms > 0.0)) {
        p.error = "the towers' fields cancel in every direction, so the array has no RMS";
        return p;
    }
    p.k = in.rms_mv_m / unit_rms;
    double squares = 0.0;
    for (const array_element& e : in.elements)
        squares += e.field_ratio * e.field_ratio;
    p.e_rss = p.k * std::sqrt(squares);
    p.q = std::max(q_rss_share * p.e_rss, q_power_factor * std::sqrt(std::max(in.power_kw, 1.0)));

    std::vector<array_position> at = array_positions(in.elements);
    auto standard_at = [&](double azimuth) {
        double th = p.k * unit_pattern_field(in.elements, at, azimuth);
        return standard_factor * std::sqrt(th * th + p.q * p.q);
    };
    int steps = static_cast<int>(std::lround(360.0 / in.step_deg));
    for (int i = 0; i < steps; i++) {
        double azimuth = i * in.step_deg;
        p.azimuth_deg.push_back(azimuth);
        p.e_th.push_back(p.k * unit_pattern_field(in.elements, at, azimuth));
        p.e_std.push_back(standard_at(azimuth));
    }
    std::vector<augmentation> augmentations = in.augmentations;
    std::vector<double> added;
    p.error = augmentation_added(augmentations, added, standard_at);
    for (size_t i = 0; i < p.e_std.size(); i++) {
        double squared = p.e_std[i] * p.e_std[i];
        for (size_t m = 0; m < added.size(); m++)
            squared += added[m] * augmentation_weight(augmentations[m], p.azimuth_deg[i]);
        p.e_aug.push_back(std::sqrt(squared));
    }
    p.rms_th = pattern_rms(p.e_th);
    p.rms_std = pattern_rms(p.e_std);
    p.rms_aug = pattern_rms(p.e_aug);
    return p;
}

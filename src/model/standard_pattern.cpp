/*
 * Computes a directional array's theoretical, standard and augmented fields round the circle, on
 * the horizon and at requested elevations. standard_pattern_compute drives the work: it first
 * settles the multiplier k, from a given RMS or from the power, then Q, which depends on k, and
 * then the squares the augmentations add, which depend on both. cut_at turns these into one circle
 * of fields per elevation, summing each tower's phasor through unit_pattern_field. Tower places
 * come from array_positions and stay index-aligned with the element list, as the added squares do
 * with the sorted augmentations.
 */
#include "model/standard_pattern.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;
// The standard pattern is 5% above the root sum of squares of the theoretical field and Q.
constexpr double standard_factor = 1.05;
constexpr double q_rss_share = 0.025;
constexpr double q_power_factor = 10.0;
// Above a half wave the rule lifts g(theta) off its nulls
constexpr double half_wave_deg = 180.0;
// With f = 1 the root is sqrt(1 + 0.0625) = 1.030776, which the norm divides out; with f = 0 the
// floor leaves 0.25 / 1.030776, about 0.243.
constexpr double tall_tower_floor = 0.0625;
constexpr double tall_tower_norm = 1.030776;
// k from the power: the rule's loss at each tower, and the hemisphere's radiated power for k = 1
// (mV/m at 1 km) as k^2 times the integral over 60 ohms
constexpr double loss_ohms = 1.0;
constexpr double mv_m_squared_per_watt = 60.0;
// Simpson's rule needs an even count of intervals; 360 over 90 degrees makes steps of a quarter
// degree.
constexpr int power_intervals = 360;

// The smaller angle between two azimuths, 0 to 180 degrees.
double azimuth_apart(double a, double b)
{
    // Differences past 180 go the other way round: 350 and 10 differ by 340, so they are 20 apart.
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
    // With a span of 40 degrees the weight is 1 at the centre, cos^2(45) = 0.5 at 10 degrees off
    // and 0 at 20, so the augmentation joins the pattern without a jump at its edges.
    double c = std::cos(std::numbers::pi * apart / a.span_deg);
    return c * c;
}

// The squared field each augmentation adds at its full weight, taken on the pattern the ones with
// lower central azimuths left; the augmentations come back in that order.
std::string augmentation_added(std::vector<augmentation>& augmentations, std::vector<double>& added,
    const std::function<double(double)>& standard_at)
{
    // The caller's list is sorted in place, so that added[m] goes on belonging to augmentations[m]
    // wherever the two are later read together.
    std::sort(augmentations.begin(), augmentations.end(),
        [](const augmentation& a, const augmentation& b) { return a.azimuth_deg < b.azimuth_deg; });
    for (const augmentation& a : augmentations) {
        double before = standard_at(a.azimuth_deg);
        before *= before;
        // added holds only the augmentations already handled, so overlapping spans of lower
        // central azimuths count here and later ones do not.
        for (size_t m = 0; m < added.size(); m++)
            before += added[m] * augmentation_weight(augmentations[m], a.azimuth_deg);
        double centre = std::sqrt(before);
        if (a.radiation_mv_m < centre)
            return "the augmentation at " + text(a.azimuth_deg) + " degrees asks for " +
                text(a.radiation_mv_m) + " mV/m, below the pattern's " + text(centre) +
                " mV/m there; an augmentation only raises the pattern";
        // The increment is kept as a difference of squares: raising 100 mV/m to 120 stores 14400 -
        // 10000 = 4400. Asking for exactly the present field stores 0.
        added.push_back(a.radiation_mv_m * a.radiation_mv_m - before);
    }
    return "";
}

} // namespace

std::vector<array_position> array_positions(const std::vector<array_element>& elements)
{
    std::vector<array_position> at;
    for (const array_element& e : elements) {
        // A first row marked previous has no row before it and is measured from the origin.
        // Otherwise at.back() is already referred to the origin, so chains of previous rows add
        // up.
        array_position from = e.ref == array_ref::previous && !at.empty() ? at.back() : array_position{0, 0};
        double bearing = e.orientation_deg * radians_per_degree;
        // Bearings run clockwise from north, hence the sine for east and the cosine for north.
        at.push_back({from.east_deg + e.spacing_deg * std::sin(bearing),
            from.north_deg + e.spacing_deg * std::cos(bearing)});
    }
    return at;
}

double unit_pattern_rms(const std::vector<array_element>& elements)
{
    std::vector<array_position> at = array_positions(elements);
    // Averaging the squared field over all azimuths leaves one Bessel J0 term for each ordered
    // pair of towers, so no azimuth sampling is needed. Two equal towers of ratio 1, in phase and
    // at one place, sum to 4 and give an RMS of 2.
    double sum = 0.0;
    for (size_t i = 0; i < elements.size(); i++) {
        for (size_t j = 0; j < elements.size(); j++) {
            double apart = std::hypot(at[i].east_deg - at[j].east_deg, at[i].north_deg - at[j].north_deg);
            sum += elements[i].field_ratio * elements[j].field_ratio *
                std::cos((elements[i].phase_deg - elements[j].phase_deg) * radians_per_degree) *
                std::cyl_bessel_j(0.0, apart * radians_per_degree);
        }
    }
    // Rounding can leave a cancelling sum slightly below zero, which the square root would turn
    // into NaN.
    return std::sqrt(std::max(sum, 0.0));
}

double unit_pattern_field(const std::vector<array_element>& elements, const std::vector<array_position>& at,
    double azimuth_deg, double elevation_deg)
{
    // The places must be those of the same elements in the same order. At elevation 0
    // vertical_factor is 1 whatever the shape, so the horizontal pattern needs no tower shapes.
    double phi = azimuth_deg * radians_per_degree;
    double flat = std::cos(elevation_deg * radians_per_degree);
    std::complex<double> sum;
    for (size_t i = 0; i < elements.size(); i++) {
        // the spacing along the azimuth, S cos(theta) cos(phi_i - phi), from the place's east and north parts
        double along = (at[i].east_deg * std::sin(phi) + at[i].north_deg * std::cos(phi)) * flat;
        double ratio = elements[i].field_ratio * vertical_factor(elements[i].shape, elevation_deg);
        // Spacing is in electrical degrees, so the path advance adds directly to the current's
        // phase before the conversion to radians.
        sum += std::polar(ratio, (along + elements[i].phase_deg) * radians_per_degree);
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

circle_deviation pattern_circle_deviation(const std::vector<double>& fields)
{
    if (fields.empty())
        return {0.0, 0.0};
    double rms = pattern_rms(fields);
    auto [lowest, highest] = std::minmax_element(fields.begin(), fields.end());
    // Both figures are ratios to the RMS: a lowest field of half the RMS is 6.02 dB below. The
    // sign is turned so that the fall comes out positive, and a zero field is kept away from the
    // logarithm.
    return {20.0 * std::log10(*highest / rms),
        *lowest > 0.0 ? -20.0 * std::log10(*lowest / rms) : std::numeric_limits<double>::infinity()};
}

double q_vertical_factor(const std::vector<array_element>& elements, double elevation_deg)
{
    // the horizon's Q is the rule's Q itself: its rounded 1.030776 would lift it by 4e-7
    if (elements.empty() || elevation_deg == 0.0)
        return 1.0;
    // The strict comparison keeps the earlier tower when apparent heights tie, which matters
    // because equal heights can still have different shapes and f(theta).
    const tower_shape* shortest = &elements[0].shape;
    for (const array_element& e : elements)
        if (tower_apparent_height_deg(e.shape) < tower_apparent_height_deg(*shortest))
            shortest = &e.shape;
    double f = vertical_factor(*shortest, elevation_deg);
    if (tower_apparent_height_deg(*shortest) <= half_wave_deg)
        return f;
    return std::sqrt(f * f + tall_tower_floor) / tall_tower_norm;
}

double k_for_power(const std::vector<array_element>& elements, double power_kw)
{
    std::vector<array_position> at = array_positions(elements);
    // The same pair sum as unit_pattern_rms, with each ratio weighted by its tower's f(theta) and
    // each spacing shortened by the cosine of the elevation. The final factor of that cosine is
    // the shrinking area of the hemisphere's rings towards the zenith.
    auto mean_square = [&](double elevation_deg) {
        double flat = std::cos(elevation_deg * radians_per_degree);
        double sum = 0.0;
        for (size_t i = 0; i < elements.size(); i++) {
            double fi = elements[i].field_ratio * vertical_factor(elements[i].shape, elevation_deg);
            for (size_t j = 0; j < elements.size(); j++) {
                double fj = elements[j].field_ratio * vertical_factor(elements[j].shape, elevation_deg);
                double apart = std::hypot(at[i].east_deg - at[j].east_deg, at[i].north_deg - at[j].north_deg);
                sum += fi * fj *
                    std::cos((elements[i].phase_deg - elements[j].phase_deg) * radians_per_degree) *
                    std::cyl_bessel_j(0.0, apart * flat * radians_per_degree);
            }
        }
        return sum * flat;
    };
    double h = 90.0 / power_intervals;
    double integral = mean_square(0.0) + mean_square(90.0);
    // Simpson's weights: 1 at both ends, 4 at odd points and 2 at even ones between.
    for (int n = 1; n < power_intervals; n++)
        integral += (n % 2 ? 4.0 : 2.0) * mean_square(n * h);
    // The step is in degrees, so it is converted here for the integral to be over radians.
    integral *= h * radians_per_degree / 3.0;
    double watts = integral / mv_m_squared_per_watt;
    for (const array_element& e : elements) {
        // The ratio is taken as a field in mV/m, so dividing by the field per ampere gives the
        // loop current; the share then scales it to the largest current the tower really carries.
        double amps = e.field_ratio * tower_peak_current_share(e.shape) / tower_horizon_mv_m_per_amp(e.shape);
        watts += amps * amps * loss_ohms;
    }
    // watts is the power for k = 1 and grows with k squared, hence the root: 0.1 W there and 1 kW
    // wanted give sqrt(10000) = 100.
    return watts > 0.0 ? std::sqrt(power_kw * 1000.0 / watts) : 0.0;
}

namespace {

// The cut at one elevation; the augmentations' added squares, taken at the horizon, scale with g^2.
pattern_cut cut_at(const pattern_inputs& in, const standard_pattern& p, const std::vector<array_position>& at,
    const std::vector<augmentation>& augmentations, const std::vector<double>& added, double elevation_deg)
{
    pattern_cut c{};
    c.elevation_deg = elevation_deg;
    double g = q_vertical_factor(in.elements, elevation_deg);
    double q = p.q * g;
    // Rounding rather than truncating keeps the last azimuth when the quotient falls just short of
    // a whole number.
    int steps = static_cast<int>(std::lround(360.0 / in.step_deg));
    for (int i = 0; i < steps; i++) {
        double azimuth = i * in.step_deg;
        double th = p.k * unit_pattern_field(in.elements, at, azimuth, elevation_deg);
        double standard = standard_factor * std::sqrt(th * th + q * q);
        double squared = standard * standard;
        for (size_t m = 0; m < added.size(); m++)
            squared += g * g * added[m] * augmentation_weight(augmentations[m], azimuth);
        c.e_th.push_back(th);
        c.e_std.push_back(standard);
        c.e_aug.push_back(std::sqrt(squared));
    }
    c.rms_th = pattern_rms(c.e_th);
    c.rms_std = pattern_rms(c.e_std);
    c.rms_aug = pattern_rms(c.e_aug);
    return c;
}

// Why a tower's shape gives no f(theta), naming the tower by its place in the list; or empty.
std::string shapes_error(const std::vector<array_element>& elements)
{
    for (size_t i = 0; i < elements.size(); i++) {
        std::string error = tower_shape_error(elements[i].shape);
        if (!error.empty())
            return "tower " + std::to_string(i + 1) + ": " + error;
    }
    return "";
}

} // namespace

standard_pattern standard_pattern_compute(const pattern_inputs& in)
{
    standard_pattern p{};
    // Shapes are checked only where f(theta) is used, so a horizontal pattern with a given RMS
    // works for towers without heights.
    bool above =
        std::any_of(in.elevations_deg.begin(), in.elevations_deg.end(), [](double e) { return e != 0.0; });
    // Written as a negation so that a NaN RMS also takes k from the power, as zero and negative
    // ones do.
    p.k_from_power = !(in.rms_mv_m > 0.0);
    if (above || p.k_from_power)
        p.error = shapes_error(in.elements);
    if (!p.error.empty())
        return p;
    if (p.k_from_power) {
        p.k = k_for_power(in.elements, in.power_kw);
        if (!(p.k > 0.0)) {
            p.error = "the array takes no power at " + text(in.power_kw) + " kW, so k has no value";
            return p;
        }
    } else {
        double unit_rms = unit_pattern_rms(in.elements);
        if (!(unit_rms > 0.0)) {
            p.error = "the towers' fields cancel in every direction, so the array has no RMS";
            return p;
        }
        // Fields scale linearly with k: an RMS of 300 mV/m over a unit RMS of 1.5 makes k 200.
        p.k = in.rms_mv_m / unit_rms;
    }
    double squares = 0.0;
    for (const array_element& e : in.elements)
        squares += e.field_ratio * e.field_ratio;
    p.e_rss = p.k * std::sqrt(squares);
    p.q_given = in.q_mv_m.has_value();
    if (p.q_given && !(std::isfinite(*in.q_mv_m) && *in.q_mv_m >= 0.0)) {
        p.error = "Q " + text(*in.q_mv_m) + " mV/m at 1 km is no field: it is 0 or more";
        return p;
    }
    // Powers under 1 kW count as 1 kW, so the computed Q is never below 10 mV/m. At 1 kW with
    // e_rss 300, the share is 7.5 and the power term 10, so Q is 10.
    p.q = p.q_given ? *in.q_mv_m
                    : std::max(q_rss_share * p.e_rss, q_power_factor * std::sqrt(std::max(in.power_kw, 1.0)));

    std::vector<array_position> at = array_positions(in.elements);
    // Reads k and Q from p by reference, so both must be final before the first call.
    auto standard_at = [&](double azimuth) {
        double th = p.k * unit_pattern_field(in.elements, at, azimuth);
        return standard_factor * std::sqrt(th * th + p.q * p.q);
    };
    // A copy, because augmentation_added reorders the list and the inputs are const.
    std::vector<augmentation> augmentations = in.augmentations;
    std::vector<double> added;
    p.error = augmentation_added(augmentations, added, standard_at);
    pattern_cut horizon = cut_at(in, p, at, augmentations, added, 0.0);
    int steps = static_cast<int>(std::lround(360.0 / in.step_deg));
    for (int i = 0; i < steps; i++)
        p.azimuth_deg.push_back(i * in.step_deg);
    p.e_th = horizon.e_th;
    p.e_std = horizon.e_std;
    p.e_aug = horizon.e_aug;
    p.rms_th = horizon.rms_th;
    p.rms_std = horizon.rms_std;
    p.rms_aug = horizon.rms_aug;
    // A request for elevation 0 reuses the horizon's cut, so its figures are identical to the
    // horizontal plane's.
    for (double elevation : in.elevations_deg)
        p.cuts.push_back(elevation == 0.0 ? horizon : cut_at(in, p, at, augmentations, added, elevation));
    return p;
}

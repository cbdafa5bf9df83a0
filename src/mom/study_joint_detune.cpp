#include "mom/study_joint_detune.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A reactance as an angle, so that one bounded interval holds every reactance and the open base:
// X = scale tan(t), t in [-pi/2, pi/2), -pi/2 the open base.
constexpr double reactance_scale_ohms = 300.0;
constexpr int scan_points = 120;
constexpr int refine_steps = 40;
constexpr int most_rounds = 8;
constexpr int simplex_steps = 300;
// the simplex starts again, smaller each time, from the best point so far
constexpr double simplex_sizes[] = {0.3, 0.1, 0.03, 0.01};
// a round that lowers the figure by less than this, in dB, ends the search
constexpr double settled_db = 1e-6;

// The angle taken into [-pi/2, pi/2): past either end it comes round through the open base.
double wrapped(double t)
{
    return t - std::numbers::pi * std::floor((t + std::numbers::pi / 2.0) / std::numbers::pi);
}

double reactance_of(double t)
{
    t = wrapped(t);
    if (t == -std::numbers::pi / 2.0)
        return std::numeric_limits<double>::infinity();
    return reactance_scale_ohms * std::tan(t);
}

double angle_of(double reactance_ohms)
{
    if (std::isinf(reactance_ohms))
        return -std::numbers::pi / 2.0;
    return std::atan(reactance_ohms / reactance_scale_ohms);
}

void set_base(array_structure& s, double reactance_ohms)
{
    s.base = std::isinf(reactance_ohms) ? study_base::insulated : study_base::reactance;
    s.reactance_ohms = reactance_ohms;
}

// The study with the structures' bases at `angles` for those detuned.
struct joint_search {
    const study_inputs& in;
    const array_study& s;
    std::vector<array_structure> structures;

    double figure(size_t i, double t)
    {
        set_base(structures[i], reactance_of(t));
        study_case c = study_case_of(in, s.alone, s.network, structures);
        return c.error.empty() ? study_detune_objective(in, c) : std::numeric_limits<double>::infinity();
    }

    // The figure with every detuned structure at its angle in `angles`.
    double figure_at(const std::vector<size_t>& detuned, const std::vector<double>& angles)
    {
        for (size_t n = 0; n < detuned.size(); n++)
            set_base(structures[detuned[n]], reactance_of(angles[n]));
        study_case c = study_case_of(in, s.alone, s.network, structures);
        return c.error.empty() ? study_detune_objective(in, c) : std::numeric_limits<double>::infinity();
    }

    // Nelder and Mead's simplex over all the detuned structures' angles at once, from `start` with
    // sides of `size`: it crosses the ridges of a largest excess, where the figure's lowest point
    // lies and one angle at a time cannot move.
    std::vector<double> simplex(
        const std::vector<size_t>& detuned, std::vector<double> start, double size, double& best)
    {
        size_t n = start.size();
        std::vector<std::vector<double>> points(n + 1, start);
        std::vector<double> values(n + 1);
        for (size_t k = 0; k < n; k++)
            points[k + 1][k] += size;
        for (size_t k = 0; k <= n; k++)
            values[k] = figure_at(detuned, points[k]);
        for (int step = 0; step < simplex_steps; step++) {
            size_t worst = 0, low = 0;
            for (size_t k = 1; k <= n; k++) {
                if (values[k] > values[worst])
                    worst = k;
                if (values[k] < values[low])
                    low = k;
            }
            size_t second = low;
            for (size_t k = 0; k <= n; k++)
                if (k != worst && values[k] > values[second])
                    second = k;
            std::vector<double> centre(n, 0.0);
            for (size_t k = 0; k <= n; k++)
                if (k != worst)
                    for (size_t d = 0; d < n; d++)
                        centre[d] += points[k][d] / n;
            auto toward = [&](double by) {
                std::vector<double> p(n);
                for (size_t d = 0; d < n; d++)
                    p[d] = centre[d] + by * (points[worst][d] - centre[d]);
                return p;
            };
            std::vector<double> reflected = toward(-1.0);
            double fr = figure_at(detuned, reflected);
            if (fr < values[low]) {
                std::vector<double> expanded = toward(-2.0);
                double fe = figure_at(detuned, expanded);
                points[worst] = fe < fr ? expanded : reflected;
                values[worst] = std::min(fe, fr);
            } else if (fr < values[second]) {
                points[worst] = reflected;
                values[worst] = fr;
            } else {
                std::vector<double> contracted = toward(0.5);
                double fc = figure_at(detuned, contracted);
                if (fc < values[worst]) {
                    points[worst] = contracted;
                    values[worst] = fc;
                } else {
                    for (size_t k = 0; k <= n; k++) {
                        if (k == low)
                            continue;
                        for (size_t d = 0; d < n; d++)
                            points[k][d] = points[low][d] + 0.5 * (points[k][d] - points[low][d]);
                        values[k] = figure_at(detuned, points[k]);
                    }
                }
            }
        }
        size_t low = 0;
        for (size_t k = 1; k <= n; k++)
            if (values[k] < values[low])
                low = k;
        best = values[low];
        return points[low];
    }

    // The angle of structure i that gives the smallest figure, the others held: a scan round the
    // whole circle of angles, then a golden-section search about the best point of the scan.
    double best_angle(size_t i, double start, double& best)
    {
        double step = std::numbers::pi / scan_points;
        double at = start;
        best = figure(i, start);
        for (int k = 0; k < scan_points; k++) {
            double t = -std::numbers::pi / 2.0 + k * step;
            double f = figure(i, t);
            if (f < best) {
                best = f;
                at = t;
            }
        }
        double low = at - step, high = at + step;
        constexpr double golden = 0.6180339887498949;
        double a = high - golden * (high - low), b = low + golden * (high - low);
        double fa = figure(i, a), fb = figure(i, b);
        for (int k = 0; k < refine_steps; k++) {
            if (fa < fb) {
                high = b;
                b = a;
                fb = fa;
                a = high - golden * (high - low);
                fa = figure(i, a);
            } else {
                low = a;
                a = b;
                fa = fb;
                b = low + golden * (high - low);
                fb = figure(i, b);
            }
        }
        double refined = fa < fb ? a : b;
        if (std::min(fa, fb) < best) {
            best = std::min(fa, fb);
            at = refined;
        }
        set_base(structures[i], reactance_of(at));
        return wrapped(at);
    }
};

} // namespace

double study_detune_objective(const study_inputs& in, const study_case& c)
{
    return study_directional(in) ? c.largest_excess_db : c.largest_change_db - nondirectional_limit_db;
}

study_joint_detune study_detune_jointly(
    const study_inputs& in, const array_study& s, const study_detuned& plane_wave)
{
    study_joint_detune out{};
    out.plane_wave_within = plane_wave.error.empty() && !plane_wave.result.exceeds;
    joint_search search{in, s, in.structures};
    std::vector<double> angles(in.structures.size(), 0.0);
    std::vector<size_t> detuned;
    for (size_t i = 0; i < in.structures.size(); i++) {
        if (!plane_wave.detuned[i])
            continue;
        detuned.push_back(i);
        angles[i] = angle_of(plane_wave.detuning[i].reactance_ohms);
        set_base(search.structures[i], plane_wave.detuning[i].reactance_ohms);
    }
    double figure = plane_wave.error.empty() ? study_detune_objective(in, plane_wave.result)
                                             : std::numeric_limits<double>::infinity();
    auto one_at_a_time = [&] {
        for (int round = 0; round < most_rounds; round++) {
            double before = figure;
            for (size_t i : detuned)
                angles[i] = search.best_angle(i, angles[i], figure);
            if (!(before - figure > settled_db))
                break;
        }
    };
    if (!detuned.empty()) {
        one_at_a_time();
        std::vector<double> at;
        for (size_t i : detuned)
            at.push_back(angles[i]);
        for (double size : simplex_sizes) {
            double found;
            std::vector<double> moved = search.simplex(detuned, at, size, found);
            if (found < figure) {
                figure = found;
                at = moved;
            }
        }
        for (size_t n = 0; n < detuned.size(); n++)
            angles[detuned[n]] = wrapped(at[n]);
        for (size_t i : detuned)
            set_base(search.structures[i], reactance_of(angles[i]));
        one_at_a_time();
    }
    out.reactance_ohms.assign(in.structures.size(), std::numeric_limits<double>::quiet_NaN());
    for (size_t i : detuned)
        out.reactance_ohms[i] = search.structures[i].reactance_ohms;
    out.result = study_case_of(in, s.alone, s.network, search.structures);
    out.error = out.result.error;
    return out;
}

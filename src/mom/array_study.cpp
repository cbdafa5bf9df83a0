/*
 * Runs the array through the moment-method model alone, then with its structures, and compares the
 * two fields azimuth by azimuth. The run alone has to come first: its currents and input power
 * drive the networks with structures, and its fields or the standard pattern supply the limits
 * they are divided by. Networks are solved through a worker pool, and the cases are worked out
 * from them afterwards in sequence. Failures travel as text inside the results, and the last two
 * functions search those parts for them.
 */
#include "mom/array_study.h"

#include "mom/worker_pool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// For field ratios, not power ratios: 2 gives about 6.02 dB, and a zero field gives minus
// infinity.
double db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// One phasor a tower, in tower order: a ratio of 1 at 90 degrees becomes 0 + 1i.
complex_vector target_moments(const std::vector<array_tower>& towers)
{
    complex_vector m;
    for (const array_tower& t : towers)
        m.push_back(std::polar(t.element.field_ratio, t.element.phase_deg * std::numbers::pi / 180.0));
    return m;
}

std::vector<array_element> elements_of(const std::vector<array_tower>& towers)
{
    std::vector<array_element> e;
    for (const array_tower& t : towers) {
        // The element is copied first, so the fallback shape below changes the copy and leaves the
        // inputs as given.
        e.push_back(t.element);
        // the rule's f(theta) is the tower's as its data give it; one given none is plain, as modelled
        if (!(e.back().shape.height_deg > 0.0))
            e.back().shape = {tower_kind::plain, t.height_deg};
    }
    return e;
}

} // namespace

bool study_directional(const study_inputs& in)
{
    return in.towers.size() > 1;
}

bool study_above_horizon(const study_inputs& in)
{
    // The whole list is compared, so {5} counts as above the horizon just as {0, 5} does.
    return in.elevations_deg != std::vector<double>{0.0};
}

std::vector<double> study_elevations_above(const study_inputs& in)
{
    // The inputs' order is kept, because drive_cut finds a pattern by counting the nonzero
    // elevations before it.
    std::vector<double> above;
    for (double e : in.elevations_deg)
        if (e != 0.0)
            above.push_back(e);
    return above;
}

namespace {

// The geometry of the array with `structures`, with the studied elevations' patterns.
array_geometry study_geometry(const study_inputs& in, const std::vector<array_structure>& structures)
{
    array_geometry g = array_geometry_of(in.towers, structures, in.freq_mhz, in.step_deg);
    g.elevations_deg = study_elevations_above(in);
    return g;
}

// The pattern of a drive at a studied elevation: the horizon's own, or the n-th above it.
const std::vector<double>& drive_cut(const port_drive& d, const std::vector<double>& elevations, size_t cut)
{
    // Counts the nonzero elevations ahead of this one: in {0, 5, 10}, cut 2 has one before it and
    // so reads elevated_mv_m[1]. The result is a reference into the drive, which must outlive it.
    size_t above = 0;
    for (size_t i = 0; i < cut; i++)
        above += elevations[i] != 0.0;
    return elevations[cut] == 0.0 ? d.field_mv_m : d.elevated_mv_m[above];
}

} // namespace

study_alone study_alone_run(const study_inputs& in)
{
    study_alone a{};
    if (study_directional(in)) {
        a.standard = standard_pattern_compute({elements_of(in.towers), in.rms_mv_m, in.power_kw,
            in.augmentations, in.step_deg, in.elevations_deg, in.q_mv_m});
        if (!a.standard.error.empty()) {
            a.error = a.standard.error;
            a.input_error = true;
            return a;
        }
    }
    array_geometry g = study_geometry(in, {});
    if (!g.refusal.empty()) {
        a.error = g.refusal;
        a.input_error = true;
        return a;
    }
    port_network n = port_network_run(g, in.towers.size(), in.deck_name + "-alone", in.nec);
    // From here on a failure leaves input_error false, unlike the two returns above, so the caller
    // can tell a failed run from bad inputs.
    if (!n.error.empty()) {
        a.error = "array alone: " + n.error;
        return a;
    }
    // with k from the power the modelled pattern takes E_th's RMS, as it takes --rms otherwise
    double rms = study_directional(in) ? a.standard.rms_th : 0.0;
    a.drive = drive_for_moments(n, target_moments(in.towers), rms, in.power_kw * 1000.0);
    if (!a.drive.error.empty()) {
        a.error = "array alone: " + a.drive.error;
        return a;
    }
    // A single tower is its own limit, so its excess later equals its signed change from standing
    // alone.
    a.limit_mv_m = study_directional(in) ? a.standard.e_aug : a.drive.field_mv_m;
    for (size_t cut = 0; cut < in.elevations_deg.size(); cut++) {
        a.cut_field_mv_m.push_back(drive_cut(a.drive, in.elevations_deg, cut));
        // The standard pattern's cuts are read by the same index as the elevations, so both must
        // stay in one order.
        a.cut_limit_mv_m.push_back(
            study_directional(in) ? a.standard.cuts[cut].e_aug : a.cut_field_mv_m.back());
    }
    return a;
}

port_network study_network_run(
    const study_inputs& in, const std::vector<array_structure>& structures, const std::string& name)
{
    array_geometry g = study_geometry(in, structures);
    port_network n{};
    if (!g.refusal.empty()) {
        n.error = g.refusal;
        // study_case_of copies this flag into the case's input_error; a failure of the run itself
        // leaves it false.
        n.refused = true;
        return n;
    }
    n = port_network_run(g, in.towers.size(), name, in.nec);
    if (!n.error.empty())
        n.error = "array with structures: " + n.error;
    return n;
}

study_case study_case_of(const study_inputs& in, const study_alone& alone, const port_network& network,
    const std::vector<array_structure>& structures)
{
    // Zeroed here, so the search for the largest change starts from 0 dB, which is right for a
    // value without sign.
    study_case c{};
    if (!network.error.empty()) {
        c.error = network.error;
        c.input_error = network.refused;
        return c;
    }
    // The first currents are taken as the towers', one each, so the drive alone must hold at least
    // that many.
    complex_vector currents(alone.drive.current.begin(), alone.drive.current.begin() + in.towers.size());
    c.drive = drive_for_currents(network, currents, structures, alone.drive.input_power_w);
    if (!c.drive.error.empty()) {
        c.error = "array with structures: " + c.drive.error;
        return c;
    }
    // Starts at minus infinity, not 0, because every excess may be negative: from -3 and -1 dB the
    // result is -1, the smallest margin.
    c.largest_excess_db = -INFINITY;
    for (size_t cut = 0; cut < in.elevations_deg.size(); cut++) {
        study_cut k{in.elevations_deg[cut], drive_cut(c.drive, in.elevations_deg, cut), {}, -INFINITY, 0.0};
        for (size_t a = 0; a < k.field_mv_m.size(); a++) {
            // Field and limit are divided index by index, so both must be sampled at the same
            // azimuth step. A field of 110 over a limit of 100 is about 0.83 dB.
            k.excess_db.push_back(db(k.field_mv_m[a] / alone.cut_limit_mv_m[cut][a]));
            if (k.excess_db[a] > k.largest_excess_db) {
                k.largest_excess_db = k.excess_db[a];
                k.largest_azimuth_deg = a * in.step_deg;
            }
        }
        // The strict comparison keeps the earlier elevation when two tie.
        if (k.largest_excess_db > c.largest_excess_db) {
            c.largest_excess_db = k.largest_excess_db;
            c.largest_azimuth_deg = k.largest_azimuth_deg;
            c.largest_elevation_deg = k.elevation_deg;
        }
        c.cuts.push_back(k);
    }
    // This pass covers the horizon alone: the change is against the array without structures, the
    // excess against the limit.
    for (size_t a = 0; a < c.drive.field_mv_m.size(); a++) {
        // The absolute value makes a drop count like a rise: a halved field and a doubled one are
        // both about 6.02 dB.
        double change = std::fabs(db(c.drive.field_mv_m[a] / alone.drive.field_mv_m[a]));
        double azimuth = a * in.step_deg;
        c.excess_db.push_back(db(c.drive.field_mv_m[a] / alone.limit_mv_m[a]));
        if (change > c.largest_change_db) {
            c.largest_change_db = change;
            c.change_azimuth_deg = azimuth;
        }
    }
    circle_deviation circle = pattern_circle_deviation(c.drive.field_mv_m);
    c.above_circle_db = circle.above_db;
    c.below_circle_db = circle.below_db;
    // A directional array is judged over every studied elevation, a single tower on the horizon
    // alone. Exactly 0 dB, or exactly 2 dB for the single tower, does not exceed.
    c.exceeds =
        study_directional(in) ? c.largest_excess_db > 0.0 : c.largest_change_db > nondirectional_limit_db;
    return c;
}

array_study array_study_run(const study_inputs& in)
{
    array_study s{};
    s.alone = study_alone_run(in);
    if (!s.alone.error.empty())
        return s;
    // all the structures together, then each alone when there are several: runs of their own, on
    // as many cores
    std::vector<size_t> sets(in.structures.size() == 1 ? 1 : in.structures.size() + 1);
    for (size_t i = 0; i < sets.size(); i++)
        sets[i] = i;
    // The results are read below by set number, so they must come back in the order of the sets.
    std::vector<port_network> networks = worker_pool_map(sets, [&](size_t set) {
        if (set == 0)
            return study_network_run(in, in.structures, in.deck_name + "-with");
        // The set number in the name keeps the decks of these runs apart.
        return study_network_run(
            in, {in.structures[set - 1]}, in.deck_name + "-structure" + std::to_string(set));
    });
    s.network = networks[0];
    s.together = study_case_of(in, s.alone, s.network, in.structures);
    if (in.structures.size() == 1) {
        s.each = {s.together};
        return s;
    }
    // Shifted by one, because networks[0] holds the structures together. Each case gets the same
    // one-structure list its network was built from.
    for (size_t i = 0; i < in.structures.size(); i++)
        s.each.push_back(study_case_of(in, s.alone, networks[i + 1], {in.structures[i]}));
    return s;
}

bool array_study_input_error(const array_study& s)
{
    if (s.alone.input_error || s.together.input_error)
        return true;
    for (const study_case& c : s.each)
        if (c.input_error)
            return true;
    return false;
}

// The order of the search decides which error is told when several parts failed: alone, together,
// then each structure in turn.
std::string array_study_error(const array_study& s)
{
    if (!s.alone.error.empty())
        return s.alone.error;
    if (!s.together.error.empty())
        return s.together.error;
    for (const study_case& c : s.each)
        if (!c.error.empty())
            return c.error;
    return "";
}

/*
 * Turns a finished study_run into a polar plot of field strength, a plot of excess in dB against
 * azimuth, and a map of towers and structures. The fields, limits and excesses are read from
 * run.study and, when run.detune is set, from run.detuned. Two choices steer both plots: a
 * directional study is compared with its limit and another with the tower alone, and a study above
 * the horizon draws curves per elevation instead of the horizontal plane's. Both plots take their
 * mark from worst_of, so they point at the same azimuth.
 */
#include "reports/study_charts.h"

#include "exhibit/curve_styles.h"
#include "formats/number_text.h"
#include "model/screening.h"
#include "model/wavelength.h"
#include "mom/array_deck.h"
#include "mom/deck.h"

#include <cmath>
#include <cstdio>

namespace {

std::string station_line(const study_run& run)
{
    const study_inputs& in = run.in;
    std::string line = (run.station_name.empty() ? "" : run.station_name + ": ") +
        printed_number("%.4g MHz, ", in.freq_mhz) + printed_number("%.4g kW, ", in.power_kw);
    if (!study_directional(in))
        return line + "one tower: " + study_verdict(in, run.study.together);
    return line + std::to_string(in.towers.size()) + " towers, RMS " + printed_number("%.4g", in.rms_mv_m) +
        " mV/m at 1 km: " + study_verdict(in, run.study.together);
}

const char* with_label(const study_inputs& in)
{
    return in.structures.size() == 1 ? "with the structure" : "with the structures";
}

// The worst point of a case: its azimuth, the pattern and the limit there, in mV/m, and the excess;
// at the studied elevation where it lies when there are several.
struct worst_point {
    // When false, the three values after the azimuth are zero placeholders, so callers test this
    // before setting a mark.
    bool found;
    double azimuth_deg, field_mv_m, limit_mv_m, excess_db;
};

// Starts from the horizontal-plane curves and, in a study above the horizon, moves all three
// pointers to the cut at the case's largest elevation. Field, limit and excess must move together,
// or the mark would pair values from different elevations.
worst_point worst_of(const study_inputs& in, const study_alone& alone, const study_case& c)
{
    double azimuth = study_directional(in) ? c.largest_azimuth_deg : c.change_azimuth_deg;
    const std::vector<double>* field = &c.drive.field_mv_m;
    const std::vector<double>* limit = &alone.limit_mv_m;
    const std::vector<double>* excess = &c.excess_db;
    for (size_t cut = 0; study_above_horizon(in) && cut < c.cuts.size(); cut++)
        if (c.cuts[cut].elevation_deg == c.largest_elevation_deg) {
            // The limits are kept apart from the cuts and matched by index alone, so
            // cut_limit_mv_m must follow the order of c.cuts.
            field = &c.cuts[cut].field_mv_m;
            limit = &alone.cut_limit_mv_m[cut];
            excess = &c.cuts[cut].excess_db;
        }
    size_t n = field->size();
    // Curves that are empty or differ in length give no mark; this also keeps the modulo below
    // from dividing by zero.
    if (n == 0 || limit->size() != n || excess->size() != n)
        return {false, azimuth, 0.0, 0.0, 0.0};
    // Sample i lies at i * step_deg, and the modulo wraps a round-up past the last sample to
    // north: with 72 samples 5 degrees apart, 358 / 5 = 71.6 rounds to 72 and becomes 0.
    size_t at = static_cast<size_t>(std::lround(azimuth / in.step_deg)) % n;
    return {true, azimuth, (*field)[at], (*limit)[at], (*excess)[at]};
}

// Each studied elevation's curves in a colour of its own, told apart in grey by their order.
const stroke_style& cut_style(size_t cut)
{
    // Both plots come through here, so an elevation keeps its colour from one to the other.
    return structure_curve(cut);
}

std::string elevation_text(double elevation_deg)
{
    return printed_number("%.4g deg up", elevation_deg);
}

} // namespace

// Chooses the curves first, then a scale that suits them, then the mark. The scale needs the
// finished list of curves, so a new curve belongs before that step.
polar_chart study_polar_chart(const study_run& run, plot_scale scale)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    polar_chart chart;
    chart.title = study_above_horizon(in) ? "Patterns at 1 km at each studied elevation"
                                          : "Horizontal-plane pattern at 1 km";
    chart.subtitle = station_line(run);
    if (study_above_horizon(in)) {
        // One index serves the cuts with the structures, the limits and the detuned cuts, so the
        // three must list the elevations in the same order. Within an elevation's colour, the thin
        // line is the limit, the thick one the structures and the dashed one the detuned case.
        for (size_t cut = 0; cut < s.together.cuts.size(); cut++) {
            std::string up = elevation_text(s.together.cuts[cut].elevation_deg) + ": ";
            const std::string& colour = cut_style(cut).colour;
            chart.curves.push_back({up + "the limit", s.alone.cut_limit_mv_m[cut], {colour, 1.0, {}}});
            chart.curves.push_back({up + with_label(in), s.together.cuts[cut].field_mv_m, {colour, 2.2, {}}});
            if (run.detune)
                chart.curves.push_back(
                    {up + "detuned", run.detuned.result.cuts[cut].field_mv_m, {colour, 1.6, {6.0, 3.0}}});
        }
    } else {
        // Without a directional pattern there is no limit curve to draw; the tower alone, drawn
        // next, is the reference.
        if (directional)
            chart.curves.push_back(
                {in.augmentations.empty() ? "standard pattern (the limit)" : "augmented pattern (the limit)",
                    s.alone.limit_mv_m, limit_curve});
        chart.curves.push_back(
            {directional ? "modelled, the array alone" : "modelled, the tower alone (the reference)",
                s.alone.drive.field_mv_m, alone_curve});
        chart.curves.push_back(
            {std::string("modelled, ") + with_label(in), s.together.drive.field_mv_m, with_curve});
        if (run.detune)
            chart.curves.push_back({"modelled, detuned", run.detuned.result.drive.field_mv_m, detuned_curve});
    }
    // These pointers reach into chart.curves, so they are taken after the last push_back, which
    // could move the curves and leave them dangling.
    std::vector<const std::vector<double>*> fields;
    for (const plot_curve& c : chart.curves)
        fields.push_back(&c.values);
    double reference = directional ? in.rms_mv_m : s.alone.drive.rms_mv_m;
    chart.scale = polar_scale_for(scale, reference, fields);

    worst_point worst = worst_of(in, s.alone, s.together);
    if (worst.found)
        chart.mark = plot_mark{worst.azimuth_deg, worst.field_mv_m,
            {study_verdict_figure(in, s.together),
                printed_number("%.1f", worst.field_mv_m) + " mV/m against " +
                    printed_number("%.1f", worst.limit_mv_m) + " mV/m " +
                    (directional ? "of the limit" : "alone")}};
    return chart;
}

// Plots decibels relative to the reference, so zero is the limit itself in a directional study and
// no change in the other kind.
azimuth_chart study_excess_chart(const study_run& run)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    azimuth_chart chart;
    chart.title =
        directional ? "Excess over the limit against azimuth" : "Change from the tower alone against azimuth";
    chart.subtitle = station_line(run);
    chart.value_label = directional ? "20 log10(E with / E limit), dB" : "20 log10(E with / E alone), dB";
    chart.zero_label = directional ? "0 dB: the limit" : "0 dB: the tower alone";
    if (!directional) {
        // The limit here works in both directions, so it becomes two flat lines, each with as many
        // points as the excess curve. The labels spell out 2 dB as text and do not follow the
        // constant.
        std::vector<double> up(s.together.excess_db.size(), nondirectional_limit_db);
        std::vector<double> down(up.size(), -nondirectional_limit_db);
        stroke_style limit = {"#6e6e6e", 1.2, {6.0, 3.0}};
        chart.curves.push_back({"the 2 dB of 1.30002(a), above", up, limit});
        chart.curves.push_back({"the 2 dB of 1.30002(a), below", down, limit});
    }
    if (study_above_horizon(in)) {
        for (size_t cut = 0; cut < s.together.cuts.size(); cut++) {
            std::string up = elevation_text(s.together.cuts[cut].elevation_deg) + ": ";
            const std::string& colour = cut_style(cut).colour;
            chart.curves.push_back({up + with_label(in), s.together.cuts[cut].excess_db, {colour, 2.0, {}}});
            if (run.detune)
                chart.curves.push_back(
                    {up + "detuned", run.detuned.result.cuts[cut].excess_db, {colour, 1.6, {6.0, 3.0}}});
        }
    } else {
        // With a single structure, its own curve would only repeat the combined one. The results
        // in s.each are matched to the structures by index.
        if (in.structures.size() > 1)
            for (size_t i = 0; i < in.structures.size(); i++)
                chart.curves.push_back(
                    {in.structures[i].name + " alone", s.each[i].excess_db, structure_curve(i)});
        chart.curves.push_back({with_label(in), s.together.excess_db, with_curve});
        if (run.detune)
            chart.curves.push_back({"detuned", run.detuned.result.excess_db, detuned_curve});
    }
    worst_point worst = worst_of(in, s.alone, s.together);
    if (worst.found)
        chart.mark = plot_mark{worst.azimuth_deg, worst.excess_db, {study_verdict_figure(in, s.together)}};
    return chart;
}

// Also decides the fill of each structure on the site sketch, so the map agrees with this answer.
bool study_notice_required(const study_inputs& in, const array_structure& s)
{
    // the notice's rule counts degrees as the estimate's screening does, on the chart's wavelength
    double height_deg = chart_wl_from_physical_wl(s.height_wl) * 360.0;
    fcc_screening screening = study_directional(in)
        ? screen_directional(in.freq_mhz, s.distance_km, height_deg)
        : screen_non_directional(in.freq_mhz, s.distance_km, height_deg);
    return screening.applies;
}

// Brings towers and structures to metres east and north of the reference point, then adds the
// distance limit as a circle around it.
site_sketch study_site_sketch(const study_run& run)
{
    const study_inputs& in = run.in;
    bool directional = study_directional(in);
    site_sketch sketch;
    sketch.title = "Site sketch";
    sketch.subtitle = "north up; from the array's reference point; distances in metres on the ground";
    std::vector<array_element> elements;
    for (const array_tower& t : in.towers)
        elements.push_back(t.element);
    std::vector<array_position> places = array_positions(elements);
    // electrical degrees of the true speed of light, as the model places the towers
    double metres_per_degree = light_m_per_us / in.freq_mhz / 360.0;
    for (size_t i = 0; i < in.towers.size(); i++)
        sketch.towers.push_back({in.towers[i].name, places[i].east_deg * metres_per_degree,
            places[i].north_deg * metres_per_degree, ""});
    for (const array_structure& s : in.structures) {
        // Despite the _deg in the field names, these offsets are already in metres and go in
        // unscaled, unlike the towers' above.
        array_position at = array_metres(s.distance_km, s.direction_deg);
        sketch.structures.push_back({s.name, at.east_deg, at.north_deg,
            study_notice_required(in, s) ? sketch_notice_fill : sketch_no_notice_fill});
    }
    // Called only for the limits it reports; the zero distance and height are fillers, and its
    // applies result is not used.
    fcc_screening limit = directional ? screen_directional(in.freq_mhz, 0.0, 0.0)
                                      : screen_non_directional(in.freq_mhz, 0.0, 0.0);
    double radius_m = limit.distance_limit_km * 1000.0;
    std::string paragraph = directional ? "1.30002(b)" : "1.30002(a)";
    sketch.circles.push_back(
        {paragraph + ": " + printed_number("%.0f m", radius_m), radius_m, {"#0b4ea2", 1.4, {7.0, 4.0}}});
    std::string taller = printed_number("%.0f", limit.height_limit_deg);
    // The key uses the same two fill constants as the structures, so a changed colour stays
    // matched.
    sketch.key = {{sketch_notice_fill, "notice required (inside, over " + taller + " deg)"},
        {sketch_no_notice_fill, "no notice by " + paragraph}};
    return sketch;
}

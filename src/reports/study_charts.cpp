#include "reports/study_charts.h"

#include "exhibit/curve_styles.h"
#include "model/screening.h"
#include "mom/array_deck.h"
#include "mom/deck.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* notice_fill = "#c8102e";
constexpr const char* no_notice_fill = "#2e8b57";

std::string fixed(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string station_line(const study_run& run)
{
    const study_inputs& in = run.in;
    std::string line = (run.station_name.empty() ? "" : run.station_name + ": ") +
        fixed("%.4g MHz, ", in.freq_mhz) + fixed("%.4g kW, ", in.power_kw);
    if (!study_directional(in))
        return line + "one tower: " + study_verdict(in, run.study.together);
    return line + std::to_string(in.towers.size()) + " towers, RMS " + fixed("%.4g", in.rms_mv_m) +
        " mV/m at 1 km: " + study_verdict(in, run.study.together);
}

const char* with_label(const study_inputs& in)
{
    return in.structures.size() == 1 ? "with the structure" : "with all the structures";
}

// The azimuth of the case's worst point and its index.
size_t worst_index(const study_inputs& in, const study_case& c, double& azimuth)
{
    azimuth = study_directional(in) ? c.largest_azimuth_deg : c.change_azimuth_deg;
    size_t n = c.excess_db.size();
    size_t at = static_cast<size_t>(std::lround(azimuth / in.step_deg));
    return n == 0 ? 0 : at % n;
}

} // namespace

polar_chart study_polar_chart(const study_run& run, plot_scale scale)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    polar_chart chart;
    chart.title = "Horizontal-plane pattern at 1 km";
    chart.subtitle = station_line(run);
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
    std::vector<const std::vector<double>*> fields;
    for (const plot_curve& c : chart.curves)
        fields.push_back(&c.values);
    double reference = directional ? in.rms_mv_m : s.alone.drive.rms_mv_m;
    chart.scale = polar_scale_for(scale, reference, fields);

    double azimuth;
    size_t at = worst_index(in, s.together, azimuth);
    if (at < s.together.drive.field_mv_m.size()) {
        double with = s.together.drive.field_mv_m[at], limit = s.alone.limit_mv_m[at];
        chart.mark = plot_mark{azimuth, with,
            {study_verdict_figure(in, s.together),
                fixed("%.1f", with) + " mV/m against " + fixed("%.1f", limit) + " mV/m " +
                    (directional ? "of the limit" : "alone")}};
    }
    return chart;
}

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
        std::vector<double> up(s.together.excess_db.size(), nondirectional_limit_db);
        std::vector<double> down(up.size(), -nondirectional_limit_db);
        stroke_style limit = {"#6e6e6e", 1.2, {6.0, 3.0}};
        chart.curves.push_back({"the 2 dB of 1.30002(a), above", up, limit});
        chart.curves.push_back({"the 2 dB of 1.30002(a), below", down, limit});
    }
    if (in.structures.size() > 1)
        for (size_t i = 0; i < in.structures.size(); i++)
            chart.curves.push_back(
                {in.structures[i].name + " alone", s.each[i].excess_db, structure_curve(i)});
    chart.curves.push_back({with_label(in), s.together.excess_db, with_curve});
    if (run.detune)
        chart.curves.push_back({"detuned", run.detuned.result.excess_db, detuned_curve});
    double azimuth;
    size_t at = worst_index(in, s.together, azimuth);
    if (at < s.together.excess_db.size())
        chart.mark = plot_mark{azimuth, s.together.excess_db[at], {study_verdict_figure(in, s.together)}};
    return chart;
}

bool study_notice_required(const study_inputs& in, const array_structure& s)
{
    double height_deg = s.height_wl * 360.0;
    fcc_screening screening = study_directional(in)
        ? screen_directional(in.freq_mhz, s.distance_km, height_deg)
        : screen_non_directional(in.freq_mhz, s.distance_km, height_deg);
    return screening.applies;
}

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
        array_position at = array_metres(s.distance_km, s.direction_deg);
        sketch.structures.push_back(
            {s.name, at.east_deg, at.north_deg, study_notice_required(in, s) ? notice_fill : no_notice_fill});
    }
    fcc_screening limit = directional ? screen_directional(in.freq_mhz, 0.0, 0.0)
                                      : screen_non_directional(in.freq_mhz, 0.0, 0.0);
    double radius_m = limit.distance_limit_km * 1000.0;
    std::string paragraph = directional ? "1.30002(b)" : "1.30002(a)";
    sketch.circles.push_back(
        {paragraph + ": " + fixed("%.0f m", radius_m), radius_m, {"#0b4ea2", 1.4, {7.0, 4.0}}});
    std::string taller = fixed("%.0f", limit.height_limit_deg);
    sketch.key = {{notice_fill, "notice required (inside, over " + taller + " deg)"},
        {no_notice_fill, "no notice by " + paragraph}};
    return sketch;
}

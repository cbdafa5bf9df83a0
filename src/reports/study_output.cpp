#include "reports/study_output.h"

#include "formats/csv.h"
#include "formats/number_text.h"
#include "formats/text_line.h"
#include "model/wavelength.h"
#include "mom/compensation.h"
#include "plots/plot.h"
#include "plots/sweep_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string fixed(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

const char* base_name(study_base base)
{
    switch (base) {
    case study_base::grounded: return "grounded";
    case study_base::insulated: return "insulated";
    default: return "reactance";
    }
}

// As the cross-check gives reactances: to three figures, and past a few kilo-ohms, where the model's
// segments do not converge them, as very large.
std::string reactance_text(double ohms)
{
    if (std::isinf(ohms))
        return "infinite (an open base)";
    if (std::fabs(ohms) > very_large_reactance_ohms)
        return "very large (anti-resonance)";
    return fixed("%+.3g", ohms) + " ohm";
}

std::string base_text(const array_structure& s)
{
    if (s.base != study_base::reactance)
        return base_name(s.base);
    return "base reactance " + reactance_text(s.reactance_ohms);
}

// A name in a column `width` characters wide: padded, or cut with "..." so that a cut name is
// never taken for a whole one. Characters are counted as UTF-8 has them.
std::string column_name(const std::string& name, std::size_t width)
{
    std::vector<std::size_t> starts; // where each character begins
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xc0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= width)
        return name + std::string(width - starts.size(), ' ');
    return name.substr(0, starts[width - 3]) + "...";
}

std::string tower_lines(const study_inputs& in)
{
    std::string text = text_line("  %-12s %6s %7s %8s %8s  %-8s %7s %7s", "Tower", "Ratio", "Phase",
                           "Spacing", "Orient.", "Ref", "Height", "Radius") +
        text_line("  %-12s %6s %7s %8s %8s  %-8s %7s %7s", "", "", "deg", "deg", "deg true", "", "deg", "m");
    for (const array_tower& t : in.towers)
        text += text_line("  %s %6.4g %7.4g %8.4g %8.4g  %-8s %7.4g %7.3g", column_name(t.name, 12).c_str(),
            t.element.field_ratio, t.element.phase_deg, t.element.spacing_deg, t.element.orientation_deg,
            t.element.ref == array_ref::previous ? "previous" : "origin", t.height_deg, t.radius_m);
    return text;
}

// A structure, and with others its effect alone with the station's towers.
std::string structure_lines(const study_inputs& in, const array_structure& s, const study_case& alone)
{
    std::string text = text_line("  %s", s.name.c_str()) +
        text_line("    %.4g wl (%.1f m) at %.4g km, %.1f deg true", s.height_wl,
            s.height_wl * wavelength_m(in.freq_mhz), s.distance_km, s.direction_deg) +
        text_line("    %s, radius %.3g m", base_text(s).c_str(), s.radius_m);
    if (in.structures.size() > 1)
        text += text_line(
            "    alone: %s, %s", study_verdict(in, alone).c_str(), study_verdict_figure(in, alone).c_str());
    return text;
}

std::string detuned_lines(const study_run& run)
{
    const study_detuned& d = run.detuned;
    std::string text;
    for (size_t i = 0; i < run.in.structures.size(); i++) {
        if (!d.detuned[i])
            continue;
        const structure_detune& b = d.detuning[i];
        text += text_line("  %s", run.in.structures[i].name.c_str()) +
            text_line("    base reactance %s, residual %.3g of the grounded field%s",
                reactance_text(b.reactance_ohms).c_str(), b.residual_share,
                b.detunes ? "" : ": a base reactance does not detune this structure");
    }
    if (text.empty())
        return "Detuned\n  no structure causes an excess, so none is detuned\n";
    return "Detuned\n" + text +
        text_line("  detuned: %s, %s", study_verdict(run.in, d.result).c_str(),
            study_verdict_figure(run.in, d.result).c_str());
}

nlohmann::json case_json(const study_inputs& in, const study_case& c)
{
    nlohmann::json j = {{"verdict", study_verdict(in, c)}, {"exceeds", c.exceeds},
        {"largest_change_db", c.largest_change_db}, {"largest_change_azimuth_deg", c.change_azimuth_deg},
        {"above_rms_circle_db", c.above_circle_db}, {"below_rms_circle_db", c.below_circle_db},
        {"input_power_w", c.drive.input_power_w}, {"modelled_rms_mv_m", c.drive.rms_mv_m}};
    // a non-directional station has no limit but the tower alone, so no excess over it
    if (study_directional(in)) {
        j["largest_excess_db"] = c.largest_excess_db;
        j["largest_excess_azimuth_deg"] = c.largest_azimuth_deg;
    }
    return j;
}

nlohmann::json structure_json(const array_structure& s)
{
    nlohmann::json j = {{"name", s.name}, {"height_wl", s.height_wl}, {"distance_km", s.distance_km},
        {"direction_deg", s.direction_deg}, {"base", base_name(s.base)}, {"radius_m", s.radius_m}};
    j["reactance_ohm"] =
        s.base == study_base::reactance ? nlohmann::json(s.reactance_ohms) : nlohmann::json();
    return j;
}

// Text for a gnuplot single-quoted string: a quote doubled.
std::string gnuplot_quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "''";
        else if (static_cast<unsigned char>(c) >= ' ')
            out += c;
    }
    return out + "'";
}

} // namespace

std::string study_verdict(const study_inputs& in, const study_case& c)
{
    if (study_directional(in))
        return c.exceeds ? "exceeds the standard pattern" : "within the standard pattern";
    return c.exceeds ? "exceeds the 2 dB of 1.30002(a)" : "within the 2 dB of 1.30002(a)";
}

std::string study_verdict_figure(const study_inputs& in, const study_case& c)
{
    if (!study_directional(in))
        return "largest change " + fixed("%.2f", c.largest_change_db) + " dB at " +
            fixed("%.0f", c.change_azimuth_deg) + " deg";
    if (c.largest_excess_db > 0.0)
        return "largest excess " + fixed("%.2f", c.largest_excess_db) + " dB at " +
            fixed("%.0f", c.largest_azimuth_deg) + " deg";
    return "smallest margin " + fixed("%.2f", -c.largest_excess_db) + " dB at " +
        fixed("%.0f", c.largest_azimuth_deg) + " deg";
}

std::string study_text(const study_run& run)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    std::string text = directional ? "Directional-array study, horizontal plane (47 CFR 1.30002(b), (c))\n"
                                   : "Non-directional study, horizontal plane (47 CFR 1.30002(a), (c))\n";
    text += "Station\n";
    text += text_line("  %-18s %.4g MHz, %.4g kW nominal, %zu tower%s", "Frequency", in.freq_mhz, in.power_kw,
        in.towers.size(), in.towers.size() == 1 ? "" : "s");
    text += tower_lines(in);
    if (directional) {
        const standard_pattern& p = s.alone.standard;
        text += text_line("  %-18s %.6g", "k", p.k);
        text += text_line("  %-18s %.4g mV/m at 1 km", "Q", p.q);
        text += text_line(
            "  %-18s E_th %.2f, E_std %.2f, E_aug %.2f mV/m at 1 km", "RMS", p.rms_th, p.rms_std, p.rms_aug);
    }
    text += text_line("  %-18s RMS %.2f mV/m at 1 km, input power %.4g kW (lossless)", "Modelled alone",
        s.alone.drive.rms_mv_m, s.alone.drive.input_power_w / 1000.0);
    text += "Structures\n";
    for (size_t i = 0; i < in.structures.size(); i++)
        text += structure_lines(in, in.structures[i], s.each[i]);
    text += text_line("  %-18s RMS %.2f mV/m at 1 km, %.4g kW in, base currents held", "Modelled with all",
        s.together.drive.rms_mv_m, s.together.drive.input_power_w / 1000.0);
    if (!directional)
        text += text_line("  %-18s %+.2f / %+.2f dB from its own RMS circle", "Pattern with all",
            s.together.above_circle_db, s.together.below_circle_db);
    text += text_line("Verdict\n  %s, %s", study_verdict(in, s.together).c_str(),
        study_verdict_figure(in, s.together).c_str());
    if (run.detune)
        text += detuned_lines(run);
    text += "  The model is the rule's lossless one: perfect ground, perfectly conducting\n"
            "  wires driven at their bases, and the far-field pattern at 1 km.\n";
    return text;
}

std::string study_json(const study_run& run)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    nlohmann::json towers = nlohmann::json::array();
    for (const array_tower& t : in.towers)
        towers.push_back(
            {{"tower", t.name}, {"field_ratio", t.element.field_ratio}, {"phase_deg", t.element.phase_deg},
                {"spacing_deg", t.element.spacing_deg}, {"orientation_deg", t.element.orientation_deg},
                {"ref", t.element.ref == array_ref::previous ? "previous" : "origin"},
                {"height_deg", t.height_deg}, {"radius_m", t.radius_m}});
    nlohmann::json station = {{"directional", directional}, {"freq_mhz", in.freq_mhz},
        {"power_kw", in.power_kw}, {"towers", towers}, {"modelled_rms_mv_m", s.alone.drive.rms_mv_m},
        {"input_power_w", s.alone.drive.input_power_w}};
    if (directional) {
        const standard_pattern& p = s.alone.standard;
        station["rms_mv_m"] = in.rms_mv_m;
        station["k"] = p.k;
        station["q_mv_m"] = p.q;
        station["rms_th"] = p.rms_th;
        station["rms_std"] = p.rms_std;
        station["rms_aug"] = p.rms_aug;
    }
    nlohmann::json structures = nlohmann::json::array();
    for (size_t i = 0; i < in.structures.size(); i++) {
        nlohmann::json j = structure_json(in.structures[i]);
        j["alone"] = case_json(in, s.each[i]);
        structures.push_back(j);
    }
    nlohmann::json out = {
        {"station", station}, {"structures", structures}, {"with_structures", case_json(in, s.together)}};
    if (run.detune) {
        nlohmann::json d = case_json(in, run.detuned.result);
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < in.structures.size(); i++) {
            if (!run.detuned.detuned[i])
                continue;
            const structure_detune& b = run.detuned.detuning[i];
            list.push_back({{"name", in.structures[i].name}, {"reactance_ohm", b.reactance_ohms},
                {"residual_share", b.residual_share}, {"detunes", b.detunes}});
        }
        d["detuned_structures"] = list;
        out["detuned"] = d;
    }
    nlohmann::json pattern;
    std::vector<double> azimuths;
    for (size_t a = 0; a < s.alone.drive.field_mv_m.size(); a++)
        azimuths.push_back(a * in.step_deg);
    pattern["azimuth_deg"] = azimuths;
    if (directional) {
        pattern["e_th"] = s.alone.standard.e_th;
        pattern["e_std"] = s.alone.standard.e_std;
        pattern["e_aug"] = s.alone.standard.e_aug;
    }
    pattern["e_alone"] = s.alone.drive.field_mv_m;
    pattern["e_with"] = s.together.drive.field_mv_m;
    pattern["excess_db"] = s.together.excess_db;
    if (run.detune) {
        pattern["e_detuned"] = run.detuned.result.drive.field_mv_m;
        pattern["excess_detuned_db"] = run.detuned.result.excess_db;
    }
    out["pattern"] = pattern;
    return out.dump(2) + "\n";
}

std::string study_csv(const study_run& run)
{
    const array_study& s = run.study;
    bool directional = study_directional(run.in);
    std::vector<std::string> header = {
        "azimuth_deg", "e_th", "e_std", "e_aug", "e_alone", "e_with", "excess_db"};
    if (run.detune) {
        header.push_back("e_detuned");
        header.push_back("excess_detuned_db");
    }
    std::string csv;
    csv_append_row(csv, header);
    for (size_t a = 0; a < s.alone.drive.field_mv_m.size(); a++) {
        std::vector<std::string> row = {shortest_text(a * run.in.step_deg),
            directional ? shortest_text(s.alone.standard.e_th[a]) : "",
            directional ? shortest_text(s.alone.standard.e_std[a]) : "",
            directional ? shortest_text(s.alone.standard.e_aug[a]) : "",
            shortest_text(s.alone.drive.field_mv_m[a]), shortest_text(s.together.drive.field_mv_m[a]),
            shortest_text(s.together.excess_db[a])};
        if (run.detune) {
            row.push_back(shortest_text(run.detuned.result.drive.field_mv_m[a]));
            row.push_back(shortest_text(run.detuned.result.excess_db[a]));
        }
        csv_append_row(csv, row);
    }
    return csv;
}

std::string study_plot_terminal(const std::string& path, std::string& error)
{
    std::optional<plot_format> format = plot_format_of(path);
    if (!format) {
        error = "--plot " + path + " names no format gnuplot draws here: give .svg, .png or .pdf";
        return "";
    }
    switch (*format) {
    case plot_format::svg:
        return "set terminal svg size 800,800 dynamic background rgb 'white' name 'study'\n";
    case plot_format::png: return "set terminal pngcairo size 800,800 background rgb 'white'\n";
    default: return "set terminal pdfcairo size 6in,6in\n";
    }
}

std::string study_plot_script(const study_run& run, const std::string& path, std::string& error)
{
    std::string terminal = study_plot_terminal(path, error);
    if (terminal.empty())
        return "";
    const study_inputs& in = run.in;
    const study_case& with = run.study.together;
    bool directional = study_directional(in);
    std::string title = directional ? fixed("%.4g", in.freq_mhz) + " MHz, " + fixed("%.4g", in.power_kw) +
            " kW, " + std::to_string(in.towers.size()) + " towers, RMS " + fixed("%.4g", in.rms_mv_m) +
            " mV/m at 1 km: " + study_verdict(in, with)
                                    : fixed("%.4g", in.freq_mhz) + " MHz, " + fixed("%.4g", in.power_kw) +
            " kW, one tower: " + study_verdict(in, with);
    std::string script = terminal;
    // gnuplot's autoscale leaves the polar border and the azimuth labels outside the picture, so the
    // radius is set: a round number above every curve drawn
    double largest = 0.0;
    for (const std::vector<double>* curve :
        {&run.study.alone.limit_mv_m, &run.study.alone.drive.field_mv_m, &with.drive.field_mv_m,
            run.detune ? &run.detuned.result.drive.field_mv_m : &with.drive.field_mv_m})
        for (double f : *curve)
            largest = std::max(largest, f);
    double unit = std::pow(10.0, std::floor(std::log10(std::max(largest, 1e-3)))) / 2.0;
    double radius = std::ceil(largest * 1.05 / unit) * unit;
    std::string r = fixed("%.6g", radius);
    script += "set datafile separator ','\n"
              "set polar\n"
              "set angles degrees\n"
              // north up and azimuths clockwise, as engineers read a pattern
              "set theta top clockwise\n"
              "set size square\n"
              "unset border\n"
              "set border polar\n"
              "unset xtics\n"
              "unset ytics\n"
              "set grid polar 30\n"
              "set ttics 0,30 format '%.0f'\n"
              "set rtics\n"
              "set rrange [0:" +
        r +
        "]\n"
        "set xrange [-" +
        r + ":" + r +
        "]\n"
        "set yrange [-" +
        r + ":" + r +
        "]\n"
        "set rlabel 'mV/m at 1 km'\n"
        "set key bmargin horizontal\n"
        "set title " +
        gnuplot_quoted(title) + " noenhanced\n";
    double at = directional ? with.largest_azimuth_deg : with.change_azimuth_deg;
    std::string mark = std::to_string(std::lround(at / in.step_deg) + 1);
    std::string data = std::string("'") + plot_data_name + "'";
    script += "plot ";
    if (directional)
        script += data + " every ::1 using 1:4 with lines lw 2 lc rgb 'black' title " +
            gnuplot_quoted(in.augmentations.empty() ? "standard pattern" : "augmented pattern") + ", ";
    script += data + " every ::1 using 1:5 with lines lc rgb 'blue' title 'modelled, alone', ";
    script +=
        data + " every ::1 using 1:6 with lines lw 2 lc rgb 'red' title 'modelled, with the structures'";
    if (run.detune)
        script += ", " + data +
            " every ::1 using 1:8 with lines dt 2 lc rgb 'dark-green' title 'modelled, detuned'";
    // the row after the header that holds the worst azimuth
    script += ", " + data + " every ::" + mark + "::" + mark +
        " using 1:6 with points pt 7 ps 1.5 lc rgb 'red' title " +
        gnuplot_quoted(study_verdict_figure(in, with));
    return script + "\n";
}

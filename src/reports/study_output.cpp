/*
 * Writes a finished study_run as a text report, as JSON or as CSV, and supplies the wording of
 * verdicts, bases and reactances that the HTML exhibit uses too. The run is read and not changed.
 * Lists by structure share the index of in.structures, lists of cuts that of in.elevations_deg,
 * and index a of a pattern stands for the azimuth a times step_deg. Results of detuning are read
 * where run.detune is set, and the elevation cuts where study_above_horizon holds.
 */
#include "reports/study_output.h"

#include "formats/csv.h"
#include "formats/number_text.h"
#include "formats/output_names.h"
#include "formats/text_line.h"
#include "model/wavelength.h"
#include "mom/compensation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// A note as lines of at most 80 columns, each begun with `indent`.
std::string wrapped(const std::string& note, const std::string& indent)
{
    // The width counts bytes and includes the indent. A word longer than the width is not split;
    // it gets a line of its own that runs over.
    constexpr std::size_t width = 80;
    std::string text, line = indent;
    std::size_t at = 0;
    while (at < note.size()) {
        std::size_t end = note.find(' ', at);
        std::string word = note.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? note.size() : end + 1;
        // A line longer than its indent already holds a word. With 70 columns used, a word of 9
        // makes 80 with its space and stays; a word of 10 would make 81 and begins a new line.
        // Without the first test, an overlong word would leave an empty line before it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            text += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    // The line still being filled is added here, so an empty note gives one line that holds just
    // the indent.
    return text + line + "\n";
}

// These words also go into the JSON as the value of "base", so a change of wording here changes
// that output and not the report alone.
const char* base_name(study_base base)
{
    switch (base) {
    case study_base::grounded: return "grounded";
    case study_base::insulated: return "insulated";
    default: return "reactance";
    }
}

// Where a structure's detuning reactance stands: at its base, or in its skirt's lead.
const char* reactance_place(const array_structure& s)
{
    return s.skirt ? "skirt reactance" : "base reactance";
}

// The skirt's bond: as given, or found where it leaves the least residual, to the millimetre.
std::string bond_text(const array_structure& s)
{
    // Needs a structure with a skirt. A given height is printed as it was entered; a found one is
    // rounded, as 41.23456 m becomes 41.235 m, because the search leaves digits that mean nothing
    // on a tower.
    if (!s.skirt_top_found)
        return "bond at " + shortest_text(s.skirt->top_m) + " m";
    return "bond found at " + shortest_text(std::round(s.skirt->top_m * 1000.0) / 1000.0) +
        " m (the least residual in the plane wave)";
}

} // namespace

// For a structure with a skirt, base and reactance_ohms describe the end of the skirt's ring and
// not the tower's own base, which is grounded. That is why the same three values of study_base
// lead to different words in the two halves.
std::string study_base_text(const array_structure& s)
{
    if (!s.skirt)
        return s.base != study_base::reactance ? base_name(s.base)
                                               : "base reactance " + study_reactance_text(s.reactance_ohms);
    const skirt_geometry& g = *s.skirt;
    // The offset is rounded to the millimetre before shortest_text, which would otherwise print
    // the digits of a computed value in full.
    std::string text = "grounded, radius " + printed("%.3g", s.radius_m) + " m; a skirt of " +
        std::to_string(g.wires) + (g.wires == 1 ? " wire " : " wires ") +
        shortest_text(std::round(g.offset_m * 1000.0) / 1000.0) + " m from the axis, ring at " +
        shortest_text(g.bottom_m) + " m, " + bond_text(s) + "; ";
    switch (s.base) {
    case study_base::grounded: return text + "its ring bonded to the base";
    case study_base::insulated: return text + "its ring open";
    default: return text + "skirt reactance " + study_reactance_text(s.reactance_ohms);
    }
}

namespace {

// A name in a column `width` characters wide: padded, or cut with "..." so that a cut name is
// never taken for a whole one. Characters are counted as UTF-8 has them.
std::string column_name(const std::string& name, std::size_t width)
{
    // A byte of the form 10xxxxxx continues a UTF-8 character, and any other byte begins one. The
    // size of this list is therefore the number of characters, and its entries are byte offsets at
    // which the name can be cut without splitting one.
    std::vector<std::size_t> starts; // where each character begins
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xc0) != 0x80)
            starts.push_back(i);
    // The padding is worked out from characters, since printf pads by bytes and would leave a name
    // with accents too short in its column.
    if (starts.size() <= width)
        return name + std::string(width - starts.size(), ' ');
    // A name of 14 characters in a column of 12 keeps its first 9, up to the byte where the tenth
    // begins, and the three dots fill the rest. The width must be at least 3.
    return name.substr(0, starts[width - 3]) + "...";
}

// The two heading lines and the rows repeat the same column widths, so a change to one format has
// to be made in all three.
std::string tower_lines(const study_inputs& in)
{
    std::string text = text_line("  %-12s %6s %7s %8s %8s  %-8s %7s %7s", "Tower", "Ratio", "Phase",
                           "Spacing", "Orient.", "Ref", "Height", "Radius") +
        text_line("  %-12s %6s %7s %8s %8s  %-8s %7s %7s", "", "", "deg", "deg", "deg true", "", "deg", "m");
    // The name comes from column_name already 12 characters wide and is printed with a plain %s;
    // the 12 there must match the -12 of the headings.
    for (const array_tower& t : in.towers)
        text += text_line("  %s %6.4g %7.4g %8.4g %8.4g  %-8s %7.4g %7.3g", column_name(t.name, 12).c_str(),
            t.element.field_ratio, t.element.phase_deg, t.element.spacing_deg, t.element.orientation_deg,
            t.element.ref == array_ref::previous ? "previous" : "origin", t.height_deg, t.radius_m);
    return text;
}

// A structure, and with others its effect alone with the station's towers.
std::string structure_lines(const study_inputs& in, const array_structure& s, const study_case& alone)
{
    // A skirt's description runs past one line and is wrapped; it names the radius itself, which
    // the short form adds here.
    std::string text = text_line("  %s", s.name.c_str()) +
        text_line("    %.4g wl (%.1f m) at %.4g km, %.1f deg true", s.height_wl,
            s.height_wl * physical_wavelength_m(in.freq_mhz), s.distance_km, s.direction_deg) +
        (s.skirt ? wrapped(study_base_text(s), "    ")
                 : text_line("    %s, radius %.3g m", study_base_text(s).c_str(), s.radius_m));
    // With one structure, its effect alone is the verdict with all, which the report gives further
    // down.
    if (in.structures.size() > 1)
        text += text_line(
            "    alone: %s, %s", study_verdict(in, alone).c_str(), study_verdict_figure(in, alone).c_str());
    return text;
}

// The reactances found for the same structures together, in the array's own field, and what they
// give beside the plane-wave ones.
std::string joint_lines(const study_run& run)
{
    // Called from detuned_lines once at least one structure is known to be detuned, so the list
    // under the heading is not empty.
    const study_joint_detune& j = run.joint;
    std::string text = "Detuned together, in the array's field\n";
    for (size_t i = 0; i < run.in.structures.size(); i++)
        if (run.detuned.detuned[i])
            text += text_line("  %s", run.in.structures[i].name.c_str()) +
                text_line("    %s %s", reactance_place(run.in.structures[i]),
                    study_reactance_text(j.reactance_ohms[i]).c_str());
    text += text_line("  together: %s, %s", study_verdict(run.in, j.result).c_str(),
        study_verdict_figure(run.in, j.result).c_str());
    // Tested first because the joint result may well be within in this case too; the last sentence
    // would then wrongly deny that the separate reactances were enough.
    if (j.plane_wave_within)
        text += "  The reactances of each structure alone already bring it within; these\n"
                "  leave the most margin.\n";
    else if (j.result.exceeds)
        text += "  Neither the reactances of each structure alone nor these bring it within.\n";
    else
        text += "  These bring it within, where the reactances of each structure alone do not.\n";
    return text;
}

std::string detuned_lines(const study_run& run)
{
    // The lines of the structures are gathered first and the heading is put before them at the
    // end, because with no structure detuned the heading and the text are different.
    const study_detuned& d = run.detuned;
    std::string text;
    for (size_t i = 0; i < run.in.structures.size(); i++) {
        if (!d.detuned[i])
            continue;
        const structure_detune& b = d.detuning[i];
        const char* place = reactance_place(run.in.structures[i]);
        // The string made for the note is a temporary that lives to the end of this statement, so
        // text_line can read its c_str(). A pointer kept from it for a later statement would
        // dangle.
        text += text_line("  %s", run.in.structures[i].name.c_str()) +
            text_line("    %s %s, residual %.3g of the grounded field%s", place,
                study_reactance_text(b.reactance_ohms).c_str(), b.residual_share,
                b.detunes ? "" : (std::string(": a ") + place + " does not detune this structure").c_str());
        // The series loss has a line of its own when there is one; a lossless network gets none.
        if (b.loss_ohms > 0.0)
            text += text_line("    with %s ohm in series", printed("%.3g", b.loss_ohms).c_str());
    }
    // Returns before the joint lines, as there is no second search to report when nothing was
    // detuned.
    if (text.empty())
        return "Detuned\n  no structure causes an excess, so none is detuned\n";
    const study_inputs& in = run.in;
    // Names the kind of network from two inputs, where zero means not given. A Q of 200 with 0.5
    // ohm reads "networks of coils or capacitors of Q 200 and 0.5 ohm more in series"; the loss
    // alone gives the middle wording, and neither gives the lossless one.
    std::string networks = in.detune_coil_q > 0.0
        ? "networks of coils or capacitors of Q " + printed("%.4g", in.detune_coil_q) +
            (in.detune_loss_ohms > 0.0 ? " and " + printed("%.3g", in.detune_loss_ohms) + " ohm more in series"
                                       : "")
        : in.detune_loss_ohms > 0.0 ? "networks with " + printed("%.3g", in.detune_loss_ohms) + " ohm in series"
                                    : "lossless networks, as 47 CFR 1.30002(c) models them";
    return "Detuned (" + networks + ")\n" + text +
        text_line("  detuned: %s, %s", study_verdict(run.in, d.result).c_str(),
            study_verdict_figure(run.in, d.result).c_str()) +
        joint_lines(run);
}

// The largest excess or the smallest margin, and its azimuth.
std::string excess_figure(double excess_db, double azimuth_deg)
{
    // The sign chooses the words and the margin is printed without it: 0.42 is a largest excess of
    // 0.42 dB, -0.35 a smallest margin of 0.35 dB. Exactly zero counts as a margin. The test is
    // made before rounding, so 0.003 still reads as an excess, of 0.00 dB.
    if (excess_db > 0.0)
        return "largest excess " + printed("%.2f", excess_db) + " dB at " + printed("%.0f", azimuth_deg) +
            " deg";
    return "smallest margin " + printed("%.2f", -excess_db) + " dB at " + printed("%.0f", azimuth_deg) +
        " deg";
}

// The studied elevations, as the report's title names them.
std::string elevations_text(const study_inputs& in)
{
    std::string text;
    for (double e : in.elevations_deg)
        text += (text.empty() ? "" : ", ") + printed("%.4g", e);
    return text;
}

// The worst of each studied elevation, one a line.
std::string cut_lines(const study_case& c)
{
    std::string text;
    for (const study_cut& k : c.cuts)
        text += text_line("  %6.4g deg up   %s", k.elevation_deg,
            excess_figure(k.largest_excess_db, k.largest_azimuth_deg).c_str());
    return text;
}

// The object for one case, used for a structure alone, for all together and for both detuned
// results, so a key added here appears in each of them.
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
    // Without elevations above the horizon the key is left out, not set to null.
    if (study_above_horizon(in))
        j["largest_excess_elevation_deg"] = c.largest_elevation_deg;
    return j;
}

nlohmann::json structure_json(const array_structure& s)
{
    // The JSON library makes an object of a braced list when each element is a pair that begins
    // with a string. An element of another shape would turn the whole list into an array.
    nlohmann::json j = {{"name", s.name}, {"height_wl", s.height_wl}, {"distance_km", s.distance_km},
        {"direction_deg", s.direction_deg}, {"base", base_name(s.base)}, {"radius_m", s.radius_m}};
    // The key is present for any base, and null where the base has no reactance, so a reader need
    // not test for it.
    j["reactance_ohm"] =
        s.base == study_base::reactance ? nlohmann::json(s.reactance_ohms) : nlohmann::json();
    // With a skirt, the values set above would describe the ring as if it were the base. They are
    // overwritten, and the ring's state and reactance go into the skirt's own object.
    if (s.skirt) {
        // the base is grounded; the reactance, when there is one, is the skirt's in its lead
        namespace key = output_name::skirt_keys;
        j["base"] = base_name(study_base::grounded);
        j["reactance_ohm"] = nullptr;
        j["skirt"] = {{key::wires, s.skirt->wires}, {key::offset_m, s.skirt->offset_m},
            {key::bottom_m, s.skirt->bottom_m}, {key::top_m, s.skirt->top_m},
            {key::top_found, s.skirt_top_found},
            {"ring",
                s.base == study_base::grounded        ? "bonded"
                    : s.base == study_base::insulated ? "open"
                                                      : "reactance"},
            {"reactance_ohm",
                s.base == study_base::reactance ? nlohmann::json(s.reactance_ohms) : nlohmann::json()}};
    }
    return j;
}

// A detuned structure's entry; a skirted one's reactance is its skirt's.
nlohmann::json detuned_json(const array_structure& s, double reactance_ohms)
{
    // The library writes a number that is not finite as null, so the infinite reactance of an open
    // base appears as null.
    nlohmann::json j = {{"name", s.name}, {"reactance_ohm", reactance_ohms}};
    if (s.skirt)
        j["skirt"] = true;
    return j;
}

// One object a studied elevation, with its pattern at every azimuth.
nlohmann::json elevations_json(const study_run& run)
{
    // The studied elevations, the cuts with the structures, those of the standard pattern and the
    // fields of the array alone run in parallel, and one index picks the same elevation from each.
    const array_study& s = run.study;
    nlohmann::json list = nlohmann::json::array();
    for (size_t cut = 0; cut < run.in.elevations_deg.size(); cut++) {
        const study_cut& with = s.together.cuts[cut];
        const pattern_cut& standard = s.alone.standard.cuts[cut];
        nlohmann::json j = {{"elevation_deg", with.elevation_deg},
            {"largest_excess_db", with.largest_excess_db},
            {"largest_excess_azimuth_deg", with.largest_azimuth_deg}, {"e_th", standard.e_th},
            {"e_std", standard.e_std}, {"e_aug", standard.e_aug}, {"e_alone", s.alone.cut_field_mv_m[cut]},
            {"e_with", with.field_mv_m}, {"excess_db", with.excess_db}};
        // The detuned result has cuts of its own in the same order. They are read just when
        // detuning ran, and the keys are missing otherwise.
        if (run.detune) {
            j["e_detuned"] = run.detuned.result.cuts[cut].field_mv_m;
            j["excess_detuned_db"] = run.detuned.result.cuts[cut].excess_db;
        }
        list.push_back(j);
    }
    return list;
}

} // namespace

// Where the standard pattern's Q came from, as the report says it.
std::string q_origin_text(const study_inputs& in, const standard_pattern& p)
{
    // Whether a Q was given is asked first, because the source in the inputs matters only then.
    if (!p.q_given)
        return "47 CFR 73.150's formula";
    if (in.q_source == "database")
        return "the database's q_factor, the licence's own";
    return "given with --q, the licence's own";
}

// The text report, the exhibit and the bases' descriptions word a reactance here. The sign is kept
// since it tells an inductive value from a capacitive one: 123.4 prints as "+123 ohm".
std::string study_reactance_text(double ohms)
{
    // An infinite value would pass the next test as well, so it has to be caught first to be
    // called an open base.
    if (std::isinf(ohms))
        return "infinite (an open base)";
    if (std::fabs(ohms) > very_large_reactance_ohms)
        return "very large (anti-resonance)";
    return printed("%+.3g", ohms) + " ohm";
}

// Words the decision already held in c.exceeds and compares nothing itself, so a changed limit is
// not a matter for this function.
std::string study_verdict(const study_inputs& in, const study_case& c)
{
    if (study_directional(in))
        return c.exceeds ? "exceeds the standard pattern" : "within the standard pattern";
    return c.exceeds ? "exceeds the 2 dB of 1.30002(a)" : "within the 2 dB of 1.30002(a)";
}

// The figure that goes with the verdict: the largest change for a non-directional station, the
// excess or margin for a directional one, with the elevation added if angles above the horizon
// were studied.
std::string study_verdict_figure(const study_inputs& in, const study_case& c)
{
    if (!study_directional(in))
        return "largest change " + printed("%.2f", c.largest_change_db) + " dB at " +
            printed("%.0f", c.change_azimuth_deg) + " deg";
    std::string figure = excess_figure(c.largest_excess_db, c.largest_azimuth_deg);
    return study_above_horizon(in) ? figure + ", " + printed("%.4g", c.largest_elevation_deg) + " deg up"
                                   : figure;
}

// Builds the report from top to bottom in one string: station, structures, verdict, detuning and
// the closing note on the model. The parts that depend on the station's kind or on detuning are
// left out where they do not apply.
std::string study_text(const study_run& run)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    std::string text = !directional ? "Non-directional study, horizontal plane (47 CFR 1.30002(a), (c))\n"
        : study_above_horizon(in)
        ? "Directional-array study, elevations " + elevations_text(in) + " deg (47 CFR 1.30002(b), (c))\n"
        : "Directional-array study, horizontal plane (47 CFR 1.30002(b), (c))\n";
    text += "Station\n";
    if (!run.station_name.empty())
        text += text_line("  %-18s %s", "Name", run.station_name.c_str());
    text += text_line("  %-18s %.4g MHz (%.6g kHz), %.4g kW nominal, %zu tower%s", "Frequency", in.freq_mhz,
        in.freq_mhz * khz_per_mhz, in.power_kw, in.towers.size(), in.towers.size() == 1 ? "" : "s");
    text += tower_lines(in);
    for (const std::string& note : in.notes)
        text += wrapped(note, "  ");
    if (directional) {
        const standard_pattern& p = s.alone.standard;
        // Says so when k was derived from the power, as the reader could otherwise take it to come
        // from the theoretical RMS.
        if (p.k_from_power)
            text += text_line("  %-18s %.6g (from the nominal power, 1 ohm at each tower's loop)", "k", p.k);
        else
            text += text_line("  %-18s %.6g", "k", p.k);
        text += text_line("  %-18s %.4g mV/m at 1 km (%s)", "Q", p.q, q_origin_text(in, p).c_str());
        text += text_line(
            "  %-18s E_th %.2f, E_std %.2f, E_aug %.2f mV/m at 1 km", "RMS", p.rms_th, p.rms_std, p.rms_aug);
    }
    text += text_line("  %-18s RMS %.2f mV/m at 1 km, input power %.4g kW (lossless)", "Modelled alone",
        s.alone.drive.rms_mv_m, s.alone.drive.input_power_w / 1000.0);
    text += "Structures\n";
    // study.each must hold an entry for each structure even when there is only one: the entry is
    // passed here in either case, although structure_lines prints it just for several.
    for (size_t i = 0; i < in.structures.size(); i++)
        text += structure_lines(in, in.structures[i], s.each[i]);
    text += text_line("  %-18s RMS %.2f mV/m at 1 km, %.4g kW in, base currents held", "Modelled with all",
        s.together.drive.rms_mv_m, s.together.drive.input_power_w / 1000.0);
    // The minus sign is in the format, so below_circle_db is expected as a magnitude: 1.2 and 0.8
    // print as "+1.20 / -0.80 dB".
    if (!directional)
        text += text_line("  %-18s %+.2f / -%.2f dB from its own RMS circle", "Pattern with all",
            s.together.above_circle_db, s.together.below_circle_db);
    text += text_line("Verdict\n  %s, %s", study_verdict(in, s.together).c_str(),
        study_verdict_figure(in, s.together).c_str());
    // The verdict gives the worst of the studied elevations; these lines show how each of them
    // stands.
    if (study_above_horizon(in))
        text += cut_lines(s.together);
    if (run.detune)
        text += detuned_lines(run);
    text += "  The model is the rule's lossless one: perfect ground, perfectly conducting\n"
            "  wires driven at their bases, and the far-field pattern at 1 km.\n";
    // The sentence before calls the model lossless, which needs this exception once a loss or a
    // coil Q was given for the networks.
    if (run.detune && (run.in.detune_loss_ohms > 0.0 || run.in.detune_coil_q > 0.0))
        text += "  Only the detuning networks have a loss, as given.\n";
    return text;
}

// Holds the same results as the text, with numbers unrounded, and adds the patterns at each
// azimuth. Parts that do not apply are left out as keys, whereas a few values that are merely
// unknown, such as the name, are null.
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
    nlohmann::json station = {
        {"name", run.station_name.empty() ? nlohmann::json() : nlohmann::json(run.station_name)},
        {"directional", directional}, {"freq_mhz", in.freq_mhz}, {"freq_khz", in.freq_mhz * khz_per_mhz},
        {"power_kw", in.power_kw}, {"towers", towers}, {"notes", in.notes},
        {"modelled_rms_mv_m", s.alone.drive.rms_mv_m},
        {"input_power_w", s.alone.drive.input_power_w}};
    if (directional) {
        const standard_pattern& p = s.alone.standard;
        station["rms_mv_m"] = in.rms_mv_m;
        station["k"] = p.k;
        // The key appears just when k came from the power; its absence is the ordinary case.
        if (p.k_from_power)
            station["k_from"] = "power";
        station["q_mv_m"] = p.q;
        station["q_from"] = p.q_given ? in.q_source : "formula";
        station["rms_th"] = p.rms_th;
        station["rms_std"] = p.rms_std;
        station["rms_aug"] = p.rms_aug;
    }
    nlohmann::json structures = nlohmann::json::array();
    for (size_t i = 0; i < in.structures.size(); i++) {
        nlohmann::json j = structure_json(in.structures[i]);
        // Each structure carries its own case, also when it is the only one and the case equals
        // with_structures.
        j["alone"] = case_json(in, s.each[i]);
        structures.push_back(j);
    }
    nlohmann::json out = {
        {"station", station}, {"structures", structures}, {"with_structures", case_json(in, s.together)}};
    // Two objects come from detuning: "detuned" with the reactances found for each structure
    // alone, and "detuned_together" with those of the joint search. Both list the structures
    // flagged in run.detuned, so they name the same ones.
    if (run.detune) {
        nlohmann::json d = case_json(in, run.detuned.result);
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < in.structures.size(); i++) {
            if (!run.detuned.detuned[i])
                continue;
            const structure_detune& b = run.detuned.detuning[i];
            nlohmann::json entry = detuned_json(in.structures[i], b.reactance_ohms);
            // Adds to the entry begun by detuned_json, so name, reactance and the skirt's mark
            // stay beside these keys. The joint list below has no such figures.
            entry.update({{"loss_ohm", b.loss_ohms}, {"residual_share", b.residual_share}, {"detunes", b.detunes}});
            list.push_back(entry);
        }
        d["detuned_structures"] = list;
        d["network_base_loss_ohm"] = in.detune_loss_ohms;
        // A Q of zero means that none was given and becomes null, since as a number it would
        // describe a useless coil. The loss above stays a number, for which zero is a true value.
        d["network_coil_q"] = in.detune_coil_q > 0.0 ? nlohmann::json(in.detune_coil_q) : nlohmann::json();
        out["detuned"] = d;
        nlohmann::json together = case_json(in, run.joint.result);
        nlohmann::json joint = nlohmann::json::array();
        for (size_t i = 0; i < in.structures.size(); i++)
            if (run.detuned.detuned[i])
                joint.push_back(detuned_json(in.structures[i], run.joint.reactance_ohms[i]));
        together["detuned_structures"] = joint;
        together["plane_wave_within"] = run.joint.plane_wave_within;
        out["detuned_together"] = together;
    }
    nlohmann::json pattern;
    std::vector<double> azimuths;
    // Each azimuth is the index times the step and not a running sum, so rounding does not build
    // up: with a step of 5, index 18 is 90 degrees. The arrays of the pattern are read against
    // this one by position.
    for (size_t a = 0; a < s.alone.drive.field_mv_m.size(); a++)
        azimuths.push_back(a * in.step_deg);
    pattern["azimuth_deg"] = azimuths;
    // The limit's curves exist for a directional station; for the other kind e_alone is what
    // e_with is compared with.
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
        pattern["e_detuned_together"] = run.joint.result.drive.field_mv_m;
        pattern["excess_detuned_together_db"] = run.joint.result.excess_db;
    }
    out["pattern"] = pattern;
    if (study_above_horizon(in))
        out["elevations"] = elevations_json(run);
    out[output_name::schema_version_key] = output_name::schema_version;
    // dump throws on a string that is not valid UTF-8, as a station or structure name might be, so
    // the caller can get an exception here instead of text.
    return out.dump(2) + "\n";
}

namespace {

// One row an azimuth of each studied elevation, the elevation first.
std::string elevation_rows(const study_run& run)
{
    // Its cells must follow the header that study_csv builds for this case: elevation, azimuth,
    // the limit's curves, the fields and the excess, then the detuned pair and the name if
    // present.
    const array_study& s = run.study;
    std::string csv;
    for (size_t cut = 0; cut < run.in.elevations_deg.size(); cut++) {
        const study_cut& with = s.together.cuts[cut];
        const pattern_cut& standard = s.alone.standard.cuts[cut];
        for (size_t a = 0; a < with.field_mv_m.size(); a++) {
            std::vector<std::string> row = {shortest_text(with.elevation_deg),
                shortest_text(a * run.in.step_deg), shortest_text(standard.e_th[a]),
                shortest_text(standard.e_std[a]), shortest_text(standard.e_aug[a]),
                shortest_text(s.alone.cut_field_mv_m[cut][a]), shortest_text(with.field_mv_m[a]),
                shortest_text(with.excess_db[a])};
            // The same condition adds the two headings in study_csv; a row longer or shorter than
            // the header would shift the name.
            if (run.detune) {
                row.push_back(shortest_text(run.detuned.result.cuts[cut].field_mv_m[a]));
                row.push_back(shortest_text(run.detuned.result.cuts[cut].excess_db[a]));
            }
            if (!run.station_name.empty())
                row.push_back(run.station_name);
            csv_append_row(csv, row);
        }
    }
    return csv;
}

} // namespace

std::string study_csv(const study_run& run)
{
    // One row for each azimuth, or for each azimuth of each elevation when angles above the
    // horizon were studied. It has the curves of run.detuned; those of the joint search are in the
    // JSON.
    const array_study& s = run.study;
    bool directional = study_directional(run.in);
    std::vector<std::string> header = {
        "azimuth_deg", "e_th", "e_std", "e_aug", "e_alone", "e_with", "excess_db"};
    if (run.detune) {
        header.push_back("e_detuned");
        header.push_back("excess_detuned_db");
    }
    // Last, so that the plot finds the curves where they are without it.
    bool named = !run.station_name.empty();
    if (named)
        header.push_back("station_name");
    std::string csv;
    // The elevation goes in front of the finished header, so the other columns keep their order
    // and each moves by one. The horizontal rows below are not written in this case.
    if (study_above_horizon(run.in)) {
        header.insert(header.begin(), "elevation_deg");
        csv_append_row(csv, header);
        return csv + elevation_rows(run);
    }
    csv_append_row(csv, header);
    for (size_t a = 0; a < s.alone.drive.field_mv_m.size(); a++) {
        // A non-directional station leaves the three limit cells empty instead of dropping them,
        // so e_alone stays the fifth column for either kind.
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
        // Repeated in each row, since a CSV has no other place for a fact about the whole study.
        if (named)
            row.push_back(run.station_name);
        csv_append_row(csv, row);
    }
    return csv;
}

/*
 * Builds the HTML exhibit from a finished study_run without running the model again. study_exhibit
 * makes the page, then adds the purpose with its verdict, the sections of study_exhibit_sections
 * and the one on reproduction; the helpers append to the same html_page, so the order of calls is
 * the order on paper. Verdicts, figures and reactances are worded by functions of study_output,
 * which the text report shares. The station's kind picks the wording and the figures, and
 * run.detune guards the reading of run.detuned and run.joint. One index finds a structure in the
 * inputs, the study's cases and the detuning results.
 */
#include "reports/study_exhibit.h"

#include "exhibit/azimuth_chart.h"
#include "exhibit/html_page.h"
#include "exhibit/polar_chart.h"
#include "exhibit/site_sketch.h"
#include "formats/number_text.h"
#include "model/screening.h"
#include "model/wavelength.h"
#include "mom/compensation.h"
#include "reports/study_charts.h"
#include "reports/study_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The purpose, the notice column of the structures table and the sketch's caption take the
// paragraph from here, so that they cite the same one for a given station.
std::string paragraph_of(const study_inputs& in)
{
    return study_directional(in) ? "1.30002(b)" : "1.30002(a)";
}

// Says what the rule asks of a station of this kind, with the limits at its own frequency, and
// gives the verdict before any detail. It is kept out of study_exhibit_sections, so a page that
// holds several studies does not get it from there.
void purpose_section(html_page& page, const study_run& run)
{
    const study_inputs& in = run.in;
    bool directional = study_directional(in);
    page.section("What was studied and why");
    // Just the distance and height limits are read from the result, so no real structure is passed
    // and the other arguments are zero. By the rule as worded below, ten wavelengths at 0.54 MHz
    // are 5.55 km and 3 km is the lesser; at 1.6 MHz they are 1.87 km and that is the limit.
    fcc_screening limit = directional ? screen_directional(in.freq_mhz, 0.0, 0.0)
                                      : screen_non_directional(in.freq_mhz, 0.0, 0.0);
    std::string n = std::to_string(in.structures.size());
    if (directional)
        page.paragraph("The effect of " + n + (in.structures.size() == 1 ? " structure" : " structures") +
            " on the horizontal-plane pattern of a directional AM station. 47 CFR " + paragraph_of(in) +
            " asks for notice to the station of a structure within the lesser of 10 wavelengths and 3 km "
            "(here " +
            printed_number("%.4g km", limit.distance_limit_km) + ") that is taller than " +
            printed_number("%.0f", limit.height_limit_deg) +
            " electrical degrees, and 1.30002(c) for a moment-method study in a lossless environment of "
            "whether "
            "the pattern with the structure stays within the station's standard (or augmented) pattern.");
    else
        page.paragraph("The effect of " + n + (in.structures.size() == 1 ? " structure" : " structures") +
            " on the horizontal-plane pattern of a non-directional AM station. 47 CFR " + paragraph_of(in) +
            " asks for notice to the station of a structure within one wavelength (here " +
            printed_number("%.4g km", limit.distance_limit_km) + ") that is taller than " +
            printed_number("%.0f", limit.height_limit_deg) +
            " electrical degrees; the structure is acceptable where the pattern with it deviates from the "
            "tower "
            "alone by no more than 2 dB, found by a moment-method study in a lossless environment "
            "(1.30002(c)).");
    // The detuned verdict here is that of run.detuned, with the reactances found for each
    // structure alone. The result with the reactances found together, run.joint, appears in the
    // results section.
    page.emphasis("Verdict: the pattern with " +
        std::string(in.structures.size() == 1 ? "the structure " : "all the structures ") +
        study_verdict(in, run.study.together) + " (" + study_verdict_figure(in, run.study.together) + ")" +
        (run.detune ? "; detuned, it is " + study_verdict(in, run.detuned.result) + " (" +
                    study_verdict_figure(in, run.detuned.result) + ")."
                    : "."));
}

// The headings of the study's sections: of an exhibit of its own, or of one study among others.
struct study_headings {
    // headings_of fills these by position, so a new order here must be followed in both of its
    // lists.
    std::string station, structures, method, results;
};

// An empty name marks an exhibit of its own and gives the plain headings. With a name the first
// heading changes its words too: "The station" becomes "the array modelled", since the page around
// it may speak of the station elsewhere.
study_headings headings_of(const std::string& of)
{
    if (of.empty())
        return {"The station", "The structures", "The method", "The results"};
    std::string study = "The study of " + of + ": ";
    return {
        study + "the array modelled", study + "the structures", study + "the method", study + "the results"};
}

// Puts the facts first, then the towers, then the augmentations if there are some. Facts are
// gathered in a vector because the name and the pattern's figures are optional and must still fall
// in a fixed order.
void station_section(
    html_page& page, const study_run& run, const exhibit_context& context, const std::string& heading)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    page.section(heading);
    std::vector<std::pair<std::string, std::string>> facts;
    // A station without a name gets no row, rather than a row with an empty value.
    if (!run.station_name.empty())
        facts.push_back({"Station", run.station_name});
    // These rows stand for either kind of station and follow the optional name. Where the context
    // gives no coordinates, the position row says instead what distances and bearings are measured
    // from.
    std::vector<std::pair<std::string, std::string>> described = {
        {"Kind",
            directional ? "directional array of " + std::to_string(in.towers.size()) + " towers"
                        : "non-directional, one tower"},
        {"Frequency",
            printed_number("%.4g MHz", in.freq_mhz) + ", wavelength " +
                printed_number("%.1f m", physical_wavelength_m(in.freq_mhz)) + " (c / f)"},
        {"Nominal power", printed_number("%.4g kW", in.power_kw)},
        {"Position",
            context.station_position.empty()
                ? "the array's reference point; structures are placed by distance and bearing from it"
                : context.station_position + " (WGS84), the array's reference point, " +
                    context.station_position_source},
    };
    facts.insert(facts.end(), described.begin(), described.end());
    if (directional) {
        // The limit's figures come from the run without structures: the standard pattern belongs
        // to the station and does not change with what is built near it.
        const standard_pattern& p = s.alone.standard;
        facts.push_back({"Theoretical RMS", printed_number("%.2f mV/m at 1 km", in.rms_mv_m)});
        facts.push_back({"k", printed_number("%.6g", p.k)});
        facts.push_back({"Q", printed_number("%.4g mV/m at 1 km", p.q) + " (" + q_origin_text(in, p) + ")"});
        // One value joined from three prints: the first two formats end in a comma and a space,
        // and the last carries the unit for the three.
        facts.push_back({"RMS of E_th, E_std, E_aug",
            printed_number("%.2f, ", p.rms_th) + printed_number("%.2f, ", p.rms_std) +
                printed_number("%.2f mV/m at 1 km", p.rms_aug)});
    }
    // The drive holds watts and the page shows kilowatts, so 5000 W prints as 5 kW, in the unit of
    // the nominal power above it.
    facts.push_back({"Modelled alone",
        printed_number("RMS %.2f mV/m at 1 km, ", s.alone.drive.rms_mv_m) +
            printed_number("input power %.4g kW (lossless)", s.alone.drive.input_power_w / 1000.0)});
    page.facts(facts);
    // first_numeric counts columns from 0, so 2 is the field ratio and the two columns before it
    // are text. A column added in front must move it, and the cells pushed below must keep the
    // order of the header.
    html_table towers{.caption = "Towers",
        .header = {"Tower", "Spacing from", "Field ratio", "Phase, deg", "Spacing, deg",
            "Orientation, deg true", "Height, deg", "Model radius, m"},
        .first_numeric = 2};
    for (const array_tower& t : in.towers)
        towers.rows.push_back({t.name,
            t.element.ref == array_ref::previous ? "the tower before" : "the reference point",
            printed_number("%.4g", t.element.field_ratio), printed_number("%.4g", t.element.phase_deg),
            printed_number("%.4g", t.element.spacing_deg), printed_number("%.4g", t.element.orientation_deg),
            printed_number("%.4g", t.height_deg), printed_number("%.3g", t.radius_m)});
    page.table(towers);
    // Without augmentations the table is left out, not printed empty.
    if (!in.augmentations.empty()) {
        html_table aug{.caption = "Augmentations",
            .header = {"Central azimuth, deg true", "Span, deg", "Radiation, mV/m at 1 km"},
            .first_numeric = 0};
        for (const augmentation& a : in.augmentations)
            aug.rows.push_back({printed_number("%.4g", a.azimuth_deg), printed_number("%.4g", a.span_deg),
                printed_number("%.4g", a.radiation_mv_m)});
        page.table(aug);
    }
}

// Lists the structures, then explains what does not fit in a cell: the skirts, the given position
// and the wavelength behind the metres. The site sketch closes the section, under a caption that
// cites the same paragraph as the notice column.
void structures_section(
    html_page& page, const study_run& run, const exhibit_context& context, const std::string& heading)
{
    const study_inputs& in = run.in;
    page.section(heading);
    html_table table{.caption = "Structures",
        .header = {"Structure", "Base", "Notice by " + paragraph_of(in), "Height, m",
            "Electrical height, deg", "Distance, km", "Bearing, deg true", "Model radius, m"},
        .first_numeric = 3};
    // The height is held in wavelengths and shown in two units. At 1 MHz, with a wavelength of
    // 299.8 m, a height of 0.25 prints as 74.9 m and as 90.0 electrical degrees.
    for (const array_structure& s : in.structures) {
        // The full text of a skirted base is too long for a cell, so the table points below and
        // the loop after it prints one paragraph for each skirt.
        table.rows.push_back({s.name, s.skirt ? "grounded, with a skirt (below)" : study_base_text(s),
            study_notice_required(in, s) ? "required" : "not required",
            printed_number("%.1f", s.height_wl * physical_wavelength_m(in.freq_mhz)),
            printed_number("%.1f", s.height_wl * 360.0), printed_number("%.3f", s.distance_km),
            printed_number("%.1f", s.direction_deg), printed_number("%.3g", s.radius_m)});
    }
    page.table(table);
    for (const array_structure& s : in.structures)
        if (s.skirt)
            page.paragraph(s.name + ": " + study_base_text(s) + ".");
    if (!context.structure_position.empty())
        page.paragraph("The structure stands at " + context.structure_position +
            " (WGS84), as given; its distance and bearing are the WGS84 geodesic from the reference point.");
    page.paragraph(
        "Heights in metres are from the electrical height with the physical wavelength (c / f) of " +
        printed_number("%.1f m", physical_wavelength_m(in.freq_mhz)) +
        "; distances and bearings are from the array's reference point.");
    page.figure(site_sketch_svg(study_site_sketch(run)),
        "The site to scale, north up: the towers, the structures (red where " + paragraph_of(in) +
            " asks for notice) and the distance within which it does.");
}

// Explains the model in prose, for either kind of station, and the detuning if it was asked for.
// Nearly all of it is fixed text: the 40 segments, the 2 dB and the tenth of the grounded field
// are written here and not read from the solver, so a change to the model has to be carried over
// by hand.
void method_section(html_page& page, const study_run& run, const std::string& heading)
{
    const study_inputs& in = run.in;
    bool directional = study_directional(in);
    page.section(heading);
    // The azimuth step is the one figure here that comes from the inputs.
    page.paragraph(
        "The model is the rule's lossless environment: every tower and structure is a perfectly conducting "
        "vertical wire over a perfect ground, with a source in its base segment, all in one NEC-2 geometry "
        "run by "
        "nec2c. A wire takes 40 segments, or fewer where segments of 40 would be shorter than two radii. One "
        "run "
        "drives each source in turn on the same factored matrix; every base condition follows from that run "
        "by "
        "network algebra (a grounded base is a shorted source, an insulated one an open base segment, a base "
        "reactance a lossless load). Spacings are electrical degrees of the true speed of light; the pattern "
        "is "
        "the ground-level far field referred to 1 km, every " +
        printed_number("%.4g", in.step_deg) + " degrees.");
    if (directional) {
        // This paragraph tells what is held fixed in each run: field ratios and RMS without the
        // structures, base current ratios and input power with them. The comparison of the two
        // patterns rests on that difference.
        page.paragraph(
            "Without the structures, the tower voltages are solved so that the towers' current moments "
            "stand in the field ratios at the phases of the towers table, scaled so that the modelled "
            "RMS is the theoretical RMS. With the structures, the station keeps its antenna-monitor "
            "parameters: the towers' base currents keep their ratios and phases and the input power "
            "its value.");
        // A worked case of the formulas: 5 kW gives 10 sqrt(5) = 22.4 mV/m, and an E_rss of 1000
        // mV/m gives 25, so Q is 25. Where E_th is 300 mV/m, E_std is then 1.05 sqrt(300^2 + 25^2)
        // = 316.1 mV/m. The k and Q printed are those of this run.
        page.paragraph(
            "The standard pattern is that of 47 CFR 73.150 and 73.152: E_th = k |sum F_i exp(j(S_i "
            "cos(phi_i - phi) + psi_i))|, with k = " +
            printed_number("%.6g", run.study.alone.standard.k) +
            " from the RMS; Q the greater of 0.025 E_rss and 10 sqrt(P_kW), here " +
            printed_number("%.4g mV/m", run.study.alone.standard.q) +
            "; E_std = 1.05 sqrt(E_th^2 + Q^2); each augmentation adds A cos^2(180 deg |phi - phi_c| / span) "
            "to "
            "E^2 within half its span, A the radiation asked squared less the pattern's so far there. The "
            "excess "
            "at an azimuth is 20 log10(E_with / E_limit), the limit the augmented pattern where augmented "
            "and the "
            "standard one elsewhere.");
    } else {
        // The 2 dB is a ratio of fields of about 1.26 upward, or 0.79 downward.
        page.paragraph(
            "The tower is driven with the nominal power alone and with the structures beside it at the "
            "same input power; the change at an azimuth is 20 log10(E_with / E_alone), against the 2 dB "
            "of 1.30002(a).");
    }
    // Two searches are described in the order in which the results show them: the reactance of
    // each structure by itself in a plane wave, held in run.detuned, and then the joint search
    // that starts from those values, held in run.joint.
    if (run.detune)
        page.paragraph(
            "A structure that causes an excess alone (all of them when only together they do) is "
            "given the lossless base reactance that makes its re-radiation smallest, from the "
            "compensation theorem over the structure's grounded and driven runs in a grazing wave; "
            "where the field that remains exceeds a tenth of the grounded field, a base reactance does "
            "not detune it. The same structures are then detuned together in the array's own field: "
            "from those reactances, each in turn takes the value that most lowers the largest excess, "
            "until a round lowers it no more, on the network already run.");
    page.paragraph("Losses, guys, antennas and feed lines on the structures are not modelled; for a passive "
                   "structure each omission makes the computed effect larger than the real one.");
}

// Makes one row of the worst-case table. A directional station is judged by its excess over the
// limit and the other kind by its change from the tower alone, and the azimuth must be taken from
// the same pair as the figure.
std::vector<std::string> case_row(const study_inputs& in, const std::string& name, const study_case& c)
{
    bool directional = study_directional(in);
    double figure = directional ? c.largest_excess_db : c.largest_change_db;
    double at = directional ? c.largest_azimuth_deg : c.change_azimuth_deg;
    // The sign is printed because a negative excess is a margin: -0.35 in this column is the same
    // result that study_verdict_figure words as a smallest margin of 0.35 dB.
    std::vector<std::string> row = {
        name, study_verdict(in, c), printed_number("%+.2f", figure), printed_number("%.0f", at)};
    // results_section adds its elevation heading under the same condition; the two must change
    // together or the cells no longer stand under their headings.
    if (study_above_horizon(in))
        row.push_back(printed_number("%.4g", c.largest_elevation_deg));
    return row;
}

// Words a reactance as the part that gives it at this frequency. At 1 MHz, +500 ohms is an
// inductor of about 79.6 uH and -500 ohms a capacitor of about 318 pF.
std::string part_text(double reactance_ohms, double freq_mhz)
{
    reactance_part part = reactance_component(reactance_ohms, freq_mhz);
    if (part.inductance_uh > 0.0)
        return printed_number("%.3g uH inductor", part.inductance_uh);
    if (part.capacitance_pf > 0.0)
        return printed_number("%.3g pF capacitor", part.capacitance_pf);
    // Reached when neither part has a positive value. An infinite reactance needs no part, as the
    // base is simply left open; what else arrives here is reported as having none.
    return std::isinf(reactance_ohms) ? "open base" : "none (beyond the model's convergence)";
}

// The reactances found for the detuned structures together, in the array's own field.
void joint_table(html_page& page, const study_run& run)
{
    const study_inputs& in = run.in;
    // The three columns are numbered 0 to 2, so a first_numeric of 3 leaves them all as text. The
    // reactance may be words and not a number, as for an open base.
    html_table joint{.caption = "Detuned together, in the array's own field",
        .header = {"Structure", "Reactance (base, or skirt to base)", "As"},
        .first_numeric = 3};
    // run.detuned.detuned also says which structures the joint search moved, and the joint
    // reactances are indexed by structure, not by position among the detuned ones.
    for (size_t i = 0; i < in.structures.size(); i++)
        if (run.detuned.detuned[i])
            joint.rows.push_back({in.structures[i].name, study_reactance_text(run.joint.reactance_ohms[i]),
                part_text(run.joint.reactance_ohms[i], in.freq_mhz)});
    page.table(joint);
    const study_joint_detune& j = run.joint;
    // The order of the tests matters. If the separate reactances were already enough, the joint
    // ones are an improvement and not a rescue; only after that does the joint result decide
    // between the other two sentences.
    if (j.plane_wave_within)
        page.paragraph("The reactances of each structure alone already bring the pattern within; these leave "
                       "the most margin.");
    else if (j.result.exceeds)
        page.paragraph("Neither the reactances of each structure alone nor these bring the pattern within.");
    else
        page.paragraph(
            "These bring the pattern within, where the reactances of each structure alone do not.");
}

// Shows the verdict, the two charts and the worst-case table for any run, then the detuning tables
// if detuning was asked for and something needed it.
void results_section(html_page& page, const study_run& run, const std::string& heading)
{
    const study_inputs& in = run.in;
    const array_study& s = run.study;
    bool directional = study_directional(in);
    page.section(heading);
    page.emphasis("Verdict: with " +
        std::string(in.structures.size() == 1 ? "the structure" : "all the structures") + ", the pattern " +
        study_verdict(in, s.together) + ": " + study_verdict_figure(in, s.together) + ".");
    page.figure(polar_chart_svg(study_polar_chart(run, plot_scale::db)),
        directional ? "The limit and the modelled patterns; the marked point is the worst azimuth with the "
                      "structures."
                    : "The tower alone and with the structures; the marked point is the largest change.");
    page.figure(azimuth_chart_svg(study_excess_chart(run)),
        directional ? "The excess over the limit at every azimuth: above 0 dB the pattern exceeds it."
                    : "The change from the tower alone at every azimuth, against the 2 dB either way.");
    html_table worst{.caption = directional ? "Worst excess per structure (negative: the smallest margin)"
                                            : "Largest change from the tower alone per structure",
        .header = {"Case", "Verdict", directional ? "Largest excess, dB" : "Largest change, dB",
            "At azimuth, deg true"},
        .first_numeric = 2};
    // Added after the fixed headings because case_row puts its elevation cell last.
    if (study_above_horizon(in))
        worst.header.push_back("At elevation, deg");
    // With a single structure, the case of it alone and the case with everything are the same, so
    // one row is enough.
    if (in.structures.size() > 1)
        for (size_t i = 0; i < in.structures.size(); i++)
            worst.rows.push_back(case_row(in, in.structures[i].name + " alone", s.each[i]));
    worst.rows.push_back(
        case_row(in, in.structures.size() == 1 ? "with the structure" : "with all", s.together));
    // Detuning may have been asked for with no structure causing an excess. The test of run.detune
    // comes first, so the list of flags is not searched in a run without detuning.
    bool any_detuned = run.detune &&
        std::find(run.detuned.detuned.begin(), run.detuned.detuned.end(), true) != run.detuned.detuned.end();
    // This row is printed even if nothing was detuned, while the joint row below needs at least
    // one detuned structure.
    if (run.detune)
        worst.rows.push_back(case_row(in, "detuned", run.detuned.result));
    if (any_detuned)
        worst.rows.push_back(case_row(in, "detuned together", run.joint.result));
    page.table(worst);
    if (!run.detune)
        return;
    html_table detuning{.caption = "Detuning",
        .header = {"Structure", "Reactance (base, or skirt to base)", "As", "Residual of the grounded field",
            "Detunes"},
        .first_numeric = 3};
    for (size_t i = 0; i < in.structures.size(); i++) {
        if (!run.detuned.detuned[i])
            continue;
        const structure_detune& d = run.detuned.detuning[i];
        // The residual is a share of the grounded field: 0.05 means that a twentieth of it
        // remains. The last cell names the skirt or the base according to where the reactance
        // stands.
        detuning.rows.push_back({in.structures[i].name, study_reactance_text(d.reactance_ohms),
            part_text(d.reactance_ohms, in.freq_mhz), printed_number("%.3g", d.residual_share),
            d.detunes ? "yes"
                      : in.structures[i].skirt ? "no: a skirt reactance does not detune it"
                                               : "no: a base reactance does not detune it"});
    }
    // Leaves before the tables are added, so that a run with nothing to detune ends in a sentence
    // and not in empty tables.
    if (!any_detuned) {
        page.paragraph("No structure causes an excess, so none is detuned.");
        return;
    }
    page.table(detuning);
    joint_table(page, run);
}

} // namespace

// Returns the whole page as text and leaves the writing of it to the caller.
std::string study_exhibit(const study_run& run, const exhibit_context& context)
{
    bool directional = study_directional(run.in);
    // The title reads "Directional AM station: ..." without a name, and "KZZ1, directional AM
    // station: ..." with one, hence the capital in one case and the comma in the other.
    std::string station = run.station_name.empty()
        ? (directional ? "Directional" : "Non-directional")
        : run.station_name + (directional ? ", directional" : ", non-directional");
    html_page page(
        station + " AM station: moment-method study of nearby structures (47 CFR 1.30002)", context.program);
    purpose_section(page, run);
    // The empty name asks for the plain headings, as this page holds one study.
    study_exhibit_sections(page, run, context, "");
    exhibit_reproduction_section(page, context);
    return page.text();
}

// Appends to a page that the caller owns and goes on filling. It adds neither a title nor a
// section on reproduction, so several studies can follow one another on one page, told apart by
// their headings.
void study_exhibit_sections(
    html_page& page, const study_run& run, const exhibit_context& context, const std::string& of)
{
    study_headings headings = headings_of(of);
    station_section(page, run, context, headings.station);
    structures_section(page, run, context, headings.structures);
    method_section(page, run, headings.method);
    results_section(page, run, headings.results);
}

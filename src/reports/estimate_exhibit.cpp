/*
 * Sets out the estimate for one structure as an HTML page of text, tables and a drawn site plan.
 * The figures come in already worked out, many of them as optionals, and the section functions
 * append them to one shared html_page, so the order of the calls in estimate_exhibit is the order
 * of the printed sections. The moment-method results come as a pointer that may be null, and the
 * passages about them are then left out. Sentence, table and sketch take the screening from the
 * same list, so they agree in wording and order. The verdict is printed twice, near the top and
 * with the results.
 */
#include "reports/estimate_exhibit.h"

#include "exhibit/html_page.h"
#include "exhibit/site_sketch.h"
#include "formats/number_text.h"
#include "mom/array_deck.h"
#include "mom/compensation.h"
#include "mom/skirt.h"
#include "mom/two_frequency.h"
#include "station/units.h"

#include <cmath>
#include <cstdio>

namespace {

std::string position_text(double lat, double lon)
{
    return printed_number("%.6f ", std::fabs(lat)) + (lat < 0 ? "S, " : "N, ") +
        printed_number("%.6f ", std::fabs(lon)) + (lon < 0 ? "W" : "E") + " (WGS84)";
}

// One kind of station with its paragraph and its result, which is empty when that kind was not
// screened. The result is a reference into the structure_result, so a screening_kind must not
// outlive it.
struct screening_kind {
    const char* name;
    const char* paragraph;
    const std::optional<fcc_screening>& screening;
};

// The wording and the order of the two kinds are fixed here for the callers. The rows refer into
// r, so the argument has to be an object that lives as long as the returned list is used.
std::vector<screening_kind> screenings(const structure_result& r)
{
    return {{"non-directional", "1.30002(a)", r.fcc_nd}, {"directional", "1.30002(b)", r.fcc_da}};
}

// Joins the kinds that were screened with semicolons, such as "near a non-directional station,
// notice is required by 1.30002(a); near a directional station, notice is not required by
// 1.30002(b)". With neither screened it returns an empty text, which verdict tests for.
std::string screening_sentence(const structure_result& r)
{
    std::string text;
    for (const screening_kind& k : screenings(r))
        if (k.screening)
            text += (text.empty() ? "" : "; ") + std::string("near a ") + k.name + " station, notice " +
                (k.screening->applies ? "is required" : "is not required") + " by " + k.paragraph;
    return text;
}

// Builds one sentence from up to three parts: the screening, the textbook ripple and the
// moment-method ripple. If none is there, the sentence says so, and callers can print the result
// without testing it.
std::string verdict(const structure_result& r, const structure_mom* mom)
{
    std::string text = screening_sentence(r);
    // The ripple is -20 log10(1 - x) for a re-radiated share x of the station's field: x = 0.1
    // gives 0.92 dB, and the figure grows without limit as x nears 1. An infinite value is
    // therefore worded instead of printed as a number.
    if (r.ripple_db)
        text += (text.empty() ? "" : "; ") + std::string("the textbook pattern ripple is ") +
            (std::isinf(*r.ripple_db) ? "unbounded" : printed_number("%.2f dB", *r.ripple_db)) +
            " against the 2 dB of 1.30002(a)";
    // A ripple that failed still exists as an object with its error set, so presence alone is not
    // enough to quote its figure. results_section prints that error.
    if (mom && mom->ripple && mom->ripple->error.empty())
        text += printed_number(", the moment-method ripple %.2f dB", mom->ripple->max_deviation_db);
    return text.empty() ? "Nothing could be computed from these inputs." : "Verdict: " + text + ".";
}

void purpose_section(html_page& page, const structure_result& r, const structure_mom* mom)
{
    page.section("What was studied and why");
    page.paragraph(
        std::string("The textbook estimate of the field a vertical structure re-radiates near an AM "
                    "station") +
        (mom ? ", checked with a moment-method model," : "") +
        " and the screening of 47 CFR 1.30002: near a non-directional station, 1.30002(a) asks for notice of "
        "a "
        "structure within one wavelength that is taller than 60 electrical degrees; near a directional one, "
        "1.30002(b) of a structure within the lesser of 10 wavelengths and 3 km that is taller than 36 "
        "degrees. Notice goes to the station at least 30 days before construction, with a moment-method "
        "study "
        "of the structure's effect on the pattern (1.30002(c)). The screening is a reading of the rule, not "
        "legal advice.");
    // first_numeric is a column index counted from zero, so 3 makes "Within, km" the first column
    // of numbers. The rows pushed below have to keep the five cells of the header.
    html_table table{.caption = "Screening",
        .header = {"Station", "Paragraph", "Notice", "Within, km", "Taller than, deg"},
        .first_numeric = 3};
    for (const screening_kind& k : screenings(r))
        if (k.screening)
            table.rows.push_back({k.name, k.paragraph, k.screening->applies ? "required" : "not required",
                printed_number("%.4g", k.screening->distance_limit_km),
                printed_number("%.0f", k.screening->height_limit_deg)});
    // With no kind screened the caption and header would stand over an empty table, so it is left
    // out.
    if (!table.rows.empty())
        page.table(table);
    page.emphasis(verdict(r, mom));
}

// A value that was not given has no row, but the kind is always stated, so the list has at least
// one entry. One test can cover two values: freq stands for wavelength_m too, and station_lat for
// station_lon, so whoever fills the result must set them together.
void station_section(html_page& page, const structure_result& r)
{
    page.section("The station");
    std::vector<std::pair<std::string, std::string>> facts;
    if (r.field_1km)
        facts.push_back({"Effective field toward the structure",
            printed_number("%.2f mV/m at 1 mi, ", field_mile_from_km(*r.field_1km)) +
                printed_number("%.2f mV/m at 1 km", *r.field_1km)});
    if (r.freq)
        facts.push_back({"Frequency",
            printed_number("%.3f MHz, ", *r.freq) + printed_number("wavelength %.2f m", *r.wavelength_m)});
    facts.push_back({"Kind",
        r.station == station_kind::both              ? "not given: both kinds are screened"
            : r.station == station_kind::directional ? "directional"
                                                     : "non-directional"});
    if (r.station_lat)
        facts.push_back({"Position",
            position_text(*r.station_lat, *r.station_lon) + ", from " + r.station_position_from});
    if (r.am_tower_deg)
        facts.push_back(
            {"AM tower", printed_number("%.2f electrical degrees, driven at its base", *r.am_tower_deg)});
    page.facts(facts);
}

// Needs dist_km and direction, which it reads without a test; structure_section checks both first.
// The station sits at the origin, with positions counted east and north of it.
site_sketch estimate_site_sketch(const structure_result& r)
{
    site_sketch sketch;
    sketch.title = "Site sketch";
    sketch.subtitle = "north up; the structure from the station's tower, distances on the ground";
    sketch.towers.push_back({"the station", 0.0, 0.0, ""});
    // The fields of array_position are named for degrees, but array_metres fills them with metres,
    // the unit of the circle radii below. Scaling them by the wavelength here would misplace the
    // structure.
    array_position at = array_metres(*r.dist_km, *r.direction);
    // Where both kinds were screened, one paragraph asking for notice is enough to give the
    // structure the notice colour.
    bool notice = (r.fcc_nd && r.fcc_nd->applies) || (r.fcc_da && r.fcc_da->applies);
    sketch.structures.push_back(
        {"the structure", at.east_deg, at.north_deg, notice ? sketch_notice_fill : sketch_no_notice_fill});
    for (const screening_kind& k : screenings(r))
        if (k.screening) {
            // The limit is held in kilometres and the sketch works in metres: a limit of 3 km
            // becomes a radius of 3000 and the label "1.30002(b): 3000 m".
            double radius_m = k.screening->distance_limit_km * 1000.0;
            // The kind is recognised by its paragraph text, so this literal has to match the one
            // in screenings(). If they differed, both circles would get the same colour and dashes
            // and could not be told apart.
            bool directional = std::string(k.paragraph) == "1.30002(b)";
            sketch.circles.push_back(
                {std::string(k.paragraph) + ": " + printed_number("%.0f m", radius_m), radius_m,
                    {directional ? "#6a3d9a" : "#0b4ea2", 1.4,
                        directional ? std::vector<double>{2.0, 3.0} : std::vector<double>{7.0, 4.0}}});
        }
    sketch.key = {{sketch_notice_fill, "notice required"}, {sketch_no_notice_fill, "no notice"}};
    return sketch;
}

void structure_section(html_page& page, const structure_result& r)
{
    page.section("The structure");
    std::vector<std::pair<std::string, std::string>> facts;
    if (r.height_wl) {
        // height_wl stands for height_deg as well, and height_m for height_ft. Metres are tested
        // separately because a height can be known in wavelengths alone, and the row then stops
        // after "0.250 wl, 90.00 electrical degrees".
        std::string height = printed_number("%.3f wl, ", *r.height_wl) +
            printed_number("%.2f electrical degrees", *r.height_deg);
        if (r.height_m)
            height += printed_number(", %.2f m", *r.height_m) + printed_number(", %.2f ft", *r.height_ft);
        facts.push_back({"Height", height});
    }
    if (r.dist_km)
        facts.push_back({"Distance from the station",
            printed_number("%.3f km, ", *r.dist_km) + printed_number("%.3f mi", miles_from_km(*r.dist_km))});
    if (r.direction)
        facts.push_back({"Bearing from the station", printed_number("%.1f degrees true", *r.direction)});
    if (r.effect)
        facts.push_back({"Efficiency", printed_number("%.3f", *r.effect)});
    if (r.lat)
        facts.push_back({"Position", position_text(*r.lat, *r.lon) + ", from " + r.position_from});
    page.facts(facts);
    // This test is what makes the unchecked reads in estimate_site_sketch valid.
    if (r.dist_km && r.direction)
        page.figure(site_sketch_svg(estimate_site_sketch(r)),
            "The site to scale, north up: the station, the structure (red where notice is required) and the "
            "distances within which 1.30002 asks for notice.");
    else
        page.paragraph("The bearing was not given, so the site is not drawn.");
}

void method_section(html_page& page, const mom_settings& settings, const structure_mom* mom)
{
    page.section("The method");
    page.paragraph(
        "The textbook estimate reads the structure's effective field for 1 kW from the FCC chart "
        "for a vertical radiator (73.190 Figure 8, curve A) by its height in wavelengths, takes its "
        "gain over a half-wave dipole and so its effective area, and re-radiates half the power it "
        "absorbs from the station's field at its distance, times its efficiency. The pattern ripple "
        "is -20 log10(1 - x) for x the re-radiated over the station's field at 1 km: the textbook "
        "figure for a field re-radiated alike in every direction, not a moment-method study.");
    // The settings describe the wire model alone, so without a cross-check the section ends after
    // the textbook method.
    if (!mom)
        return;
    std::string wire = printed_number("%.3g m", settings.radius_m) + " radius " + settings.radius_from;
    // Segments and kernel belong to a model that ran. After an error the wire is described by its
    // radius and where that came from.
    if (mom->check.error.empty())
        wire += ", " + std::to_string(mom->check.segments) + " segments" +
            (mom->check.extended_kernel ? ", extended kernel" : "");
    page.paragraph("The moment-method cross-check models the structure as one perfectly conducting vertical "
                   "wire (" +
        wire +
        ") over a perfect ground, in a plane wave arriving from the horizon with its electric field "
        "vertical, "
        "run with nec2c: grounded, insulated (its lower end 1 m above the ground) and tuned by the base "
        "reactance that makes its field largest; the compensation theorem gives the reactance that detunes "
        "it. " +
        mom_assumptions);
    // Asks whether the ripple was attempted, not whether it succeeded: the method is described
    // either way, and results_section gives the figure or the error.
    if (mom->ripple)
        page.paragraph(
            "The pattern ripple is modelled with the AM tower driven at its base, alone and with the "
            "structure beside it as a grounded wire at the same input power, over 360 azimuths.");
}

// Three significant figures, not three decimals: 0.01234 becomes 0.0123 and 1234.5 becomes
// 1.23e+03.
std::string three(double v)
{
    return printed_number("%.3g", v);
}

std::string reactance_text(double ohms)
{
    // Infinity has to be tested first, since it also exceeds the limit below and would otherwise
    // be called an anti-resonance.
    if (std::isinf(ohms))
        return "an open base";
    if (std::fabs(ohms) > very_large_reactance_ohms)
        return "very large (anti-resonance)";
    // The plus flag keeps the sign in sight, as it tells an inductive reactance from a capacitive
    // one: "+50 ohm" or "-50 ohm".
    return printed_number("%+.3g ohm", ohms);
}

// Begins with ": a " so that it can follow a reactance directly: 1.234 and 0 give ": a 1.23 uH
// inductor". also_table cuts those four characters off again, so the prefix must keep its length.
// If neither value is positive there is no part to name and the text is empty.
std::string component_text(double inductance_uh, double capacitance_pf)
{
    if (inductance_uh > 0.0)
        return ": a " + three(inductance_uh) + " uH inductor";
    if (capacitance_pf > 0.0)
        return ": a " + three(capacitance_pf) + " pF capacitor";
    return "";
}

void skirt_facts(html_page& page, const skirt_result& s)
{
    page.subheading("Detuning skirt");
    // The subheading is already on the page, so a failed skirt leaves a titled block with the
    // reason, and its geometry and fields are not read.
    if (!s.error.empty()) {
        page.paragraph("The skirt could not be modelled: " + s.error + ".");
        return;
    }
    const skirt_geometry& g = s.geometry;
    // share is a fraction of the grounded field, so 0.05 is printed as "5% of the grounded field";
    // the doubled percent sign in the format prints one.
    page.facts({{"Skirt",
                    std::to_string(g.wires) + (g.wires == 1 ? " wire " : " wires ") +
                        printed_number("%g m", g.offset_m) + " from the axis, ring at " +
                        printed_number("%g m", g.bottom_m) + ", bond at " +
                        printed_number("%.3g m", g.top_m) + (s.top_found ? " (the bond height found)" : "") +
                        ", " + std::to_string(s.segments) + " segments"},
        {s.reactance_given ? "Ring to base, as given" : "Ring to base",
            reactance_text(s.reactance_ohms) + component_text(s.inductance_uh, s.capacitance_pf)},
        {"Field with the skirt",
            printed_number("%.2f mV/m at 1 km, ", s.at_1km) +
                printed_number("%.3g%% of the grounded field", 100.0 * s.share) +
                (s.detunes ? "" : ": the skirt does not detune the structure")}});
}

// The detuning at the other stations' frequencies.
void also_table(html_page& page, const structure_mom& mom)
{
    html_table table{.caption = "Detuning for the other stations",
        .header = {"Frequency, MHz", "Base reactance", "As", "Residual, mV/m at 1 km", "Detunes"},
        .first_numeric = 0};
    for (const also_station& a : mom.also) {
        if (!a.error.empty()) {
            // A station that failed keeps its row, with the reason in place of the reactance and
            // three blanks to fill the five columns.
            table.rows.push_back({printed_number("%g", a.freq_mhz), "not computed: " + a.error, "", "", ""});
            continue;
        }
        // The part stands in a column of its own here, so substr(4) drops the leading ": a ". The
        // test for an empty text has to come first, because substr throws std::out_of_range when
        // it starts past the end.
        std::string as = component_text(a.detuned.inductance_uh, a.detuned.capacitance_pf);
        table.rows.push_back({printed_number("%g", a.freq_mhz), reactance_text(a.detuned.reactance_ohms),
            as.empty() ? "" : as.substr(4), printed_number("%.2f", a.detuned.at_1km),
            a.detuned.detunes ? "yes" : "no"});
    }
    page.table(table);
    if (mom.network)
        for (const lc_network& n : mom.network->networks)
            page.paragraph(std::string("A network for both stations: ") + lc_kind_name(n.kind) + " L-C, " +
                printed_number("%.4g uH and ", n.inductance_uh) +
                printed_number("%.4g pF, resonant at ", n.capacitance_pf) +
                printed_number("%.4g MHz.", n.resonance_mhz));
    // A network result with an empty list means that none was found, and its reason is printed.
    // With no network result at all, nothing is said of networks.
    if (mom.network && mom.network->networks.empty())
        page.paragraph(
            "No two-element network detunes the structure for every station: " + mom.network->none + ".");
}

// Expects a check without an error. The frequency serves just to turn the detuning reactance into
// a component value.
void mom_tables(html_page& page, const mom_result& check, double freq_mhz)
{
    html_table fields{.caption = "Moment-method fields",
        .header = {"Base", "mV/m at 1 mi", "mV/m at 1 km", "Textbook / MoM", "Textbook below"}};
    auto row = [&](const char* base, const mom_field& f) {
        fields.rows.push_back({base, printed_number("%.2f", f.at_1mi), printed_number("%.2f", f.at_1km),
            printed_number("%.2f", f.textbook_ratio), f.textbook_below ? "yes" : "no"});
    };
    row("grounded", check.grounded);
    row("insulated", check.insulated);
    row("tuned", check.tuned);
    // The detuned field is not compared with the textbook, so two blanks fill those columns.
    fields.rows.push_back({"detuned", printed_number("%.2f", check.detuned.at_1mi),
        printed_number("%.2f", check.detuned.at_1km), "", ""});
    page.table(fields);
    // The same reactance needs a different part at another frequency, since L = X / (2 pi f): +100
    // ohm at 1 MHz is an inductor of 15.9 uH.
    reactance_part part = reactance_component(check.detuned.reactance_ohms, freq_mhz);
    std::string as = part.inductance_uh > 0.0 ? three(part.inductance_uh) + " uH inductor"
        : part.capacitance_pf > 0.0           ? three(part.capacitance_pf) + " pF capacitor"
                                              : "";
    // Printed with the sign moved in front of the j, so 36.5 - 21.2i reads "36.5 - j21.2 ohm".
    // Near an anti-resonance the magnitude is worded instead, by the same limit that
    // reactance_text uses.
    std::complex<double> z = check.input_impedance;
    std::vector<std::pair<std::string, std::string>> facts = {
        {"Detuned by", reactance_text(check.detuned.reactance_ohms) + (as.empty() ? "" : ": a " + as)},
        {"Residual with it",
            printed_number("%.2f mV/m at 1 km, ", check.detuned.at_1km) +
                (check.detuned.detunes ? "a base reactance detunes the structure"
                                       : "more than a tenth of the grounded field: a base reactance does not "
                                         "detune the structure")},
        {"Tuned by", reactance_text(check.tuned_reactance_ohms)},
        {"Input impedance, grounded base",
            std::abs(z) > very_large_reactance_ohms
                ? "very large (anti-resonance)"
                : three(z.real()) + (z.imag() < 0 ? " - j" : " + j") + three(std::fabs(z.imag())) + " ohm"},
    };
    if (check.base_loss_ohms > 0.0)
        facts.push_back(
            {"Base loss", printed_number("%.3g ohm in series at the grounded base", check.base_loss_ohms)});
    // The loss of the detuning part is separate from the base loss above. Its Q is named when
    // coil_q is positive; otherwise the ohms stand alone.
    if (check.detuned.loss_ohms > 0.0)
        facts.push_back({"Detuning found with",
            printed_number("%.3g ohm in series with the reactance", check.detuned.loss_ohms) +
                (check.coil_q > 0.0 ? printed_number(" (a coil or capacitor of Q %g)", check.coil_q) : "")});
    page.facts(facts);
    if (check.skirt)
        skirt_facts(page, *check.skirt);
}

void results_section(html_page& page, const structure_result& r, const structure_mom* mom)
{
    page.section("The results");
    page.emphasis(verdict(r, mom));
    // re_rad_1km stands for the whole estimate: when it is set, chart_field, re_rad_1mi and
    // ripple_db are read without a test. When it is missing, the collected errors are joined into
    // one sentence.
    if (r.re_rad_1km) {
        page.facts({{"Chart reading", printed_number("%.2f mV/m at 1 km for 1 kW", *r.chart_field)},
            {"Re-radiated field (textbook)",
                printed_number("%.2f mV/m at 1 mi, ", *r.re_rad_1mi) +
                    printed_number("%.2f mV/m at 1 km", *r.re_rad_1km)},
            {"Pattern ripple (textbook)",
                std::isinf(*r.ripple_db) ? "unbounded" : printed_number("%.2f dB at most", *r.ripple_db)}});
    } else {
        std::string why;
        for (const std::string& e : r.errors)
            why += (why.empty() ? "" : "; ") + e;
        page.paragraph("The estimate could not be computed: " + why + ".");
    }
    if (!mom)
        return;
    // Returning here keeps the results below, which were not computed, from being read.
    if (!mom->computed) {
        page.paragraph("The moment-method cross-check needs every value of the estimate.");
        return;
    }
    // An error here does not end the section, so the other stations and the ripple are still
    // reported. The frequency is read without a test, so a check free of errors requires that it
    // was given.
    if (!mom->check.error.empty())
        page.paragraph("The moment-method cross-check could not be computed: " + mom->check.error + ".");
    else
        mom_tables(page, mom->check, *r.freq);
    if (!mom->also.empty())
        also_table(page, *mom);
    if (mom->ripple && mom->ripple->error.empty()) {
        // Both RMS figures are magnitudes whose signs stand in the formats: 0.5 and 0.6 read
        // "+0.50 dB above, -0.60 dB below". Where the pattern falls to a null the depth is
        // infinite and is worded.
        std::vector<std::pair<std::string, std::string>> facts = {
            {"Moment-method ripple",
                printed_number(
                    "%.2f dB at most, against the 2 dB of 1.30002(a)", mom->ripple->max_deviation_db)},
            {"Pattern against its own RMS circle",
                printed_number("+%.2f dB above, ", mom->ripple->above_rms_db) +
                    (std::isinf(mom->ripple->below_rms_db)
                            ? "without bound"
                            : printed_number("-%.2f dB", mom->ripple->below_rms_db)) +
                    " below"},
        };
        // An azimuth in degrees true has a meaning just when the structure's own bearing is known.
        if (r.direction)
            facts.push_back(
                {"Worst azimuth", printed_number("%.1f degrees true", mom->ripple->worst_azimuth_deg)});
        if (mom->detuned_ripple && mom->detuned_ripple->error.empty())
            facts.push_back(
                {"Ripple detuned", printed_number("%.2f dB at most", mom->detuned_ripple->max_deviation_db)});
        page.facts(facts);
    } else if (mom->ripple) {
        page.paragraph("The moment-method ripple could not be computed: " + mom->ripple->error + ".");
    }
}

} // namespace

// Returns the whole page as text and leaves writing it to the caller. A null mom means that there
// is no cross-check to report; a mom that was not computed is different, and the results then say
// which values it lacked the estimate for.
std::string estimate_exhibit(const structure_result& result, const structure_mom* mom,
    const mom_settings& settings, const exhibit_context& context)
{
    html_page page("Re-radiation of a structure near an AM station (47 CFR 1.30002)", context.program);
    purpose_section(page, result, mom);
    station_section(page, result);
    structure_section(page, result);
    method_section(page, settings, mom);
    results_section(page, result, mom);
    exhibit_reproduction_section(page, context);
    return page.text();
}

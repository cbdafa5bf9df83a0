/*
 * Answers one of two questions as an HTML page: which registered structures stand near a station's
 * antenna systems, or which antenna systems a proposed structure has to notify. The shared data
 * are the answer's rows, one for a pair of antenna system and structure; they are regrouped by
 * system for the tables, counts and sketches. near_exhibit chooses the middle sections by the
 * question, then adds the method, the results and any moment-method studies to the same page.
 * Pointers in the request and rows are followed without null tests, so what they point to must
 * outlive the call.
 */
#include "reports/near_exhibit.h"

#include "exhibit/html_page.h"
#include "exhibit/site_sketch.h"
#include "formats/number_text.h"
#include "model/screening.h"
#include "model/standard_pattern.h"
#include "model/wavelength.h"
#include "mom/array_deck.h"
#include "reports/study_exhibit.h"
#include "station/units.h"

#include <cmath>
#include <cstdio>

namespace {

// The caption in sketch_figure calls these colours red and orange in words, so a change here has
// to be made there too.
constexpr const char* notice_fill = "#c8102e";
constexpr const char* no_notice_fill = "#2e8b57";
constexpr const char* borderline_fill = "#e08a00";

// A NaN or an infinity is printed as zero. Where an infinite value has a meaning, as an unbounded
// ripple has, the caller must test for it before calling.
std::string fixed(const char* format, double v)
{
    return printed_number(format, std::isfinite(v) ? v : 0.0);
}

std::string dms_text(double degrees, char positive, char negative)
{
    // Rounds to tenths of a second before splitting, so that a carry runs through to minutes and
    // degrees. 29.99999 becomes 108000.0 seconds and prints as 30°00'00.0"; rounding after the
    // split would give 29°59'60.0". As a plain case, 38.503611 becomes 138613.0 seconds, which is
    // 38 degrees, 30 minutes and 13.0 seconds.
    double seconds = std::round(std::fabs(degrees) * 36000.0) / 10.0;
    int d = static_cast<int>(seconds / 3600.0);
    seconds -= d * 3600.0;
    int m = static_cast<int>(seconds / 60.0);
    seconds -= m * 60.0;
    char text[48];
    std::snprintf(
        text, sizeof text, "%d\u00b0%02d'%04.1f\"%c", d, m, seconds, degrees < 0 ? negative : positive);
    return text;
}

// "38.503611 N, 97.758056 W"
std::string decimal_position(double lat, double lon)
{
    return fixed("%.6f ", std::fabs(lat)) + (lat < 0 ? "S, " : "N, ") + fixed("%.6f ", std::fabs(lon)) +
        (lon < 0 ? "W" : "E");
}

// "38.503611 N, 97.758056 W (38°30'13.0"N, 97°45'29.0"W)"
std::string position_text(double lat, double lon)
{
    return decimal_position(lat, lon) + " (" + dms_text(lat, 'N', 'S') + ", " + dms_text(lon, 'E', 'W') + ")";
}

// Follows the system's kind, not a verdict, so it also names the paragraph for a system that has
// no rows.
std::string paragraph_of(const fcc::am_antenna_system& s)
{
    return s.directional ? "1.30002(b)" : "1.30002(a)";
}

// Runs the screening with zero distance and zero height just to obtain the limits for this
// frequency and kind. The applies flag of the result says nothing about a real structure and must
// not be used.
fcc_screening limits_of(const fcc::am_antenna_system& s)
{
    double freq_mhz = s.frequency_khz / 1000.0;
    return s.directional ? screen_directional(freq_mhz, 0.0, 0.0)
                         : screen_non_directional(freq_mhz, 0.0, 0.0);
}

// One call sign can have several antenna systems, one for each mode of operation, so the id, hours
// and mode are needed to tell their rows and headings apart.
std::string system_name(const fcc::am_antenna_system& s)
{
    return s.call_sign + ", antenna system " + std::to_string(s.antenna_system_id) + " (" +
        hours_text(s.hours) + (s.ant_mode.empty() ? "" : ", " + s.ant_mode) + ")";
}

// An empty registration number marks the proposed structure, which has no ASR entry.
std::string structure_name(const near_row& r)
{
    return r.structure->registration_number.empty() ? "the proposed structure"
                                                    : "ASR " + r.structure->registration_number;
}

// Doubt about either limit marks the whole pair. At 1000 kHz, for example, one wavelength is
// 299.79 m by c / f but 300 m by the rounded formula, so a structure 299.9 m from a
// non-directional station is borderline in distance.
bool borderline(const near_row& r)
{
    return r.verdict.distance_borderline || r.verdict.height_borderline;
}

std::string borderline_text(const near_row& r)
{
    // The combined case has to be tested first, or a pair in doubt on both counts would be
    // reported for its distance alone.
    if (r.verdict.distance_borderline && r.verdict.height_borderline)
        return "distance and height";
    if (r.verdict.distance_borderline)
        return "distance";
    if (r.verdict.height_borderline)
        return "height";
    return "no";
}

std::string notice_text(const near_row& r)
{
    return r.verdict.screening.applies ? std::string("required by ") + r.verdict.paragraph : "not required";
}

// Picks a system's rows by comparing addresses, not ids, so the rows must point at the same
// objects as the list of systems; a copy of a system would match nothing. The returned pointers
// lead into answer.rows and hold as long as that vector is not changed.
std::vector<const near_row*> rows_of(const near_answer& answer, const fcc::am_antenna_system* system)
{
    std::vector<const near_row*> rows;
    for (const near_row& r : answer.rows)
        if (r.station == system)
            rows.push_back(&r);
    return rows;
}

// The antenna systems in the exhibit, in the answer's order: those asked for, or those that reach the site.
std::vector<const fcc::am_antenna_system*> systems_of(const near_exhibit_request& request)
{
    // The systems asked for are returned even when no structure is near them, so they still get a
    // table row with zero pairs.
    if (request.question == near_question::station)
        return request.answer->systems;
    std::vector<const fcc::am_antenna_system*> systems;
    // Drops repeats by comparing with the last system added, which works because the rows of one
    // system stand together. If they were mixed, a system would appear once for each separate run.
    for (const near_row& r : request.answer->rows)
        if (systems.empty() || systems.back() != r.station)
            systems.push_back(r.station);
    return systems;
}

// Picks the wording by number, and the words may carry a verb: 1 gives "1 pair is", while 0 and 2
// give "0 pairs are" and "2 pairs are".
std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string verdict(const near_exhibit_request& request)
{
    const near_answer& answer = *request.answer;
    // Both counts run over rows, and a row can add to both, since a pair may require notice and
    // still be borderline.
    std::size_t notices = 0, borderlines = 0;
    for (const near_row& r : answer.rows) {
        notices += r.verdict.screening.applies ? 1 : 0;
        borderlines += borderline(r) ? 1 : 0;
    }
    std::string text;
    if (request.question == near_question::site) {
        // An empty answer returns a complete sentence of its own, so the ending about borderline
        // pairs is not joined to it.
        if (answer.rows.empty())
            return "Verdict: no AM antenna system's 1.30002 distance reaches the proposed structure; no "
                   "notice is "
                   "required.";
        text = "Verdict: notice is required by 47 CFR 1.30002 to " + std::to_string(notices) + " of the " +
            counted(answer.rows.size(), "antenna system", "antenna systems") + " listed";
    } else {
        if (answer.rows.empty())
            return "Verdict: no registered structure stands within the 1.30002 distances of " +
                request.asked + "; no notice is due.";
        text = "Verdict: " + counted(notices, "structure requires", "structures require") +
            " notice to the station under 47 CFR 1.30002, of the " +
            counted(answer.rows.size(), "structure", "structures") + " listed";
    }
    // The two branches above leave the sentence open, without a full stop, for this ending to
    // close it.
    return text +
        (borderlines == 0 ? "; none is borderline."
                          : "; " + counted(borderlines, "pair is", "pairs are") +
                    " borderline: a surveyed position and height settle it.");
}

void purpose_section(html_page& page, const near_exhibit_request& request)
{
    page.section("What was studied and why");
    if (request.question == near_question::station)
        page.paragraph("Which antenna structures registered with the FCC (ASR) stand near the AM station " +
            request.asked +
            ", from the FCC's own data, and which of them 47 CFR 1.30002 asks to be notified to the "
            "station.");
    else
        page.paragraph("Which AM stations' antenna systems have the proposed structure at " + request.asked +
            " within their 1.30002 distance, from the FCC's own data: the stations its proponent notifies "
            "under 47 CFR 1.30004, with the structure's position and description and the results below.");
    page.paragraph(
        "47 CFR 1.30002(a): near a non-directional station, notice is required of a structure within one "
        "wavelength that is taller than 60 electrical degrees; 1.30002(b): near a directional one, of a "
        "structure within the lesser of 10 wavelengths and 3 km that is taller than 36 electrical degrees. "
        "Notice goes to the station at least 30 days before construction, with a moment-method study of the "
        "structure's effect on the pattern (1.30002(c)). The screening is a reading of the rule, not legal "
        "advice.");
    html_table table{.caption = "The rule's distances",
        .header = {"Antenna system", "Kind", "Paragraph", "Within, km", "Taller than, deg", "Pairs",
            "Notice"},
        .first_numeric = 3};
    // Gives each system its limits beside its number of pairs and of notices, so a reader can see
    // how the total in the verdict is made up.
    for (const fcc::am_antenna_system* s : systems_of(request)) {
        std::vector<const near_row*> rows = rows_of(*request.answer, s);
        std::size_t notices = 0;
        for (const near_row* r : rows)
            notices += r->verdict.screening.applies ? 1 : 0;
        fcc_screening limit = limits_of(*s);
        table.rows.push_back({system_name(*s), s->directional ? "directional" : "non-directional",
            paragraph_of(*s), fixed("%.4g", limit.distance_limit_km), fixed("%.0f", limit.height_limit_deg),
            std::to_string(rows.size()), std::to_string(notices)});
    }
    if (!table.rows.empty())
        page.table(table);
    page.emphasis(verdict(request));
}

// The RMS means little without the power it refers to, so the basis is printed with it: 1 kW or
// the nominal power.
std::string rms_text(const fcc::am_antenna_system& s)
{
    return fixed("%.2f mV/m at 1 km, ", s.rms_theoretical_mv_m) +
        (s.rms_at == fcc::rms_convention::at_1_kw ? "for 1 kW" : "at the nominal power");
}

std::string tower_kind_text(const fcc::am_tower& t)
{
    switch (t.kind) {
    case fcc::tower_kind::plain: return "plain";
    case fcc::tower_kind::top_loaded: return "top-loaded";
    case fcc::tower_kind::sectionalized: return "sectionalized";
    case fcc::tower_kind::special_formula: return "special formula " + std::to_string(t.top_loaded_switch);
    }
    // The cases return by themselves; this is reached just for a value outside the enumerators,
    // and the cell then stays blank.
    return "";
}

// One antenna system as the data give it: its identity, its positions in both datums and its towers.
void system_block(html_page& page, const fcc::am_antenna_system& s)
{
    page.subheading(system_name(s));
    std::vector<std::pair<std::string, std::string>> facts = {
        {"Call sign", s.call_sign},
        {"Facility id", std::to_string(s.facility_id)},
        {"Antenna system id, application id",
            std::to_string(s.antenna_system_id) + ", " + std::to_string(s.application_id)},
        {"Mode of operation", hours_text(s.hours) + (s.ant_mode.empty() ? "" : ", " + s.ant_mode)},
        {"Kind",
            s.directional ? "directional (DA), " + counted(s.towers.size(), "tower", "towers")
                          : "non-directional (ND)"},
        {"Frequency",
            fixed("%.0f kHz, ", s.frequency_khz) +
                fixed("wavelength %.2f m (c / f)", physical_wavelength_m(s.frequency_khz / 1000.0))},
        {"Nominal power", fixed("%.4g kW", s.power_kw)},
        {"Theoretical RMS", rms_text(s)},
    };
    // Optional values get a row when the data have them. Augmentation is a matter of directional
    // patterns, so a non-directional system has no such row.
    if (s.q_custom_mv_m)
        facts.push_back({"Q, as the data give it", fixed("%.4g mV/m at 1 km", *s.q_custom_mv_m)});
    if (s.directional)
        facts.push_back({"Augmented",
            s.augmented ? counted(s.augmentations.size(), "augmentation", "augmentations") : "no"});
    // Both datums are shown, since the source position is in NAD27 while distances and sketches
    // start from the NAD83 one. The rows after these name the transformation between them.
    facts.push_back({"Position, NAD27 as given", position_text(s.nad27_latitude_deg, s.nad27_longitude_deg)});
    facts.push_back({"Position, NAD83", position_text(s.nad83.latitude_deg, s.nad83.longitude_deg)});
    facts.push_back(
        {"NAD27 to NAD83 by", s.nad83.transformation.empty() ? "not stated" : s.nad83.transformation});
    // When the transformation states no accuracy, the row says so and gives the figure taken
    // instead, because the borderline test for distance depends on it.
    facts.push_back({"Its stated accuracy",
        s.nad83.accuracy_m ? fixed("%.3g m", *s.nad83.accuracy_m)
                           : fixed("none stated: %.0f m is taken, the largest shift in the contiguous states",
                                 unstated_datum_accuracy_m)});
    facts.push_back({"Record", s.origin.file + " line " + std::to_string(s.origin.line)});
    page.facts(facts);
    // Without tower data the block ends with the facts, as the table would have no rows.
    if (s.towers.empty())
        return;
    html_table towers{.caption = s.call_sign + " " + hours_text(s.hours) + ": towers",
        .header = {"Tower", "Kind", "Spacing from", "Field ratio", "Phase, deg", "Spacing, deg",
            "Orientation, deg true", "Height, deg"},
        .first_numeric = 3};
    // Spacing and orientation are measured from either the reference tower or the tower before, so
    // they cannot be read without the "Spacing from" cell.
    for (const fcc::am_tower& t : s.towers)
        towers.rows.push_back({std::to_string(t.tower_number), tower_kind_text(t),
            t.spaced_from == fcc::spacing_reference::previous_tower ? "the tower before"
                                                                    : "the reference tower",
            fixed("%.4g", t.field_ratio), fixed("%.4g", t.phasing_deg), fixed("%.4g", t.spacing_deg),
            fixed("%.4g", t.orientation_deg), fixed("%.4g", t.electrical_height_deg)});
    page.table(towers);
}

std::string fill_of(const near_row& r)
{
    // Borderline is tested before notice, so a doubtful pair is orange whichever way its verdict
    // fell. Its notice is still told by the tables.
    if (borderline(r))
        return borderline_fill;
    return r.verdict.screening.applies ? notice_fill : no_notice_fill;
}

// The system's towers round its reference point, the structures of `rows` and the rule's circle.
site_sketch system_sketch(const fcc::am_antenna_system& s, const std::vector<const near_row*>& rows)
{
    site_sketch sketch;
    sketch.title = "Site sketch: " + s.call_sign + " " + hours_text(s.hours);
    sketch.subtitle = "north up; from the station's NAD83 position; distances in metres on the ground";
    double freq_mhz = s.frequency_khz / 1000.0;
    // Tower positions come from the pattern model, not from the raw tower records, so spacings
    // given from the previous tower do not have to be resolved here.
    std::vector<array_element> elements = radiation_of(s).towers;
    // With no modelled towers the station is drawn as a single mark at the origin, labelled with
    // its call sign.
    if (elements.empty()) {
        sketch.towers.push_back({s.call_sign, 0.0, 0.0, ""});
    } else {
        // Array positions are in electrical degrees, 360 to the wavelength. At 1000 kHz one degree
        // is 299.79 / 360 = 0.833 m, so a tower spaced 90 degrees away is drawn 74.9 m off.
        double metres_per_degree = physical_wavelength_m(freq_mhz) / 360.0;
        std::vector<array_position> places = array_positions(elements);
        // The tower numbers are looked up by the index of the position, so radiation_of has to
        // keep the towers in the order of s.towers and must not add any.
        for (std::size_t i = 0; i < places.size(); i++)
            sketch.towers.push_back({std::to_string(s.towers[i].tower_number),
                places[i].east_deg * metres_per_degree, places[i].north_deg * metres_per_degree, ""});
    }
    for (const near_row* r : rows) {
        // Unlike the tower positions above, these already hold metres despite the field names, so
        // they are not scaled by the wavelength.
        array_position at = array_metres(r->geometry.distance_km, r->geometry.bearing_from_station_deg);
        std::string label =
            r->structure->registration_number.empty() ? "proposed" : r->structure->registration_number;
        sketch.structures.push_back({label, at.east_deg, at.north_deg, fill_of(*r)});
    }
    // The circle is drawn from the system's own limits and not from a row, so it does not depend
    // on there being a structure near the system.
    fcc_screening limit = limits_of(s);
    double radius_m = limit.distance_limit_km * 1000.0;
    sketch.circles.push_back(
        {paragraph_of(s) + ": " + fixed("%.0f m", radius_m), radius_m, {"#0b4ea2", 1.4, {7.0, 4.0}}});
    sketch.key = {
        {notice_fill, "notice required"}, {borderline_fill, "borderline"}, {no_notice_fill, "no notice"}};
    return sketch;
}

void sketch_figure(html_page& page, const fcc::am_antenna_system& s, const std::vector<const near_row*>& rows)
{
    page.figure(site_sketch_svg(system_sketch(s, rows)),
        "The site to scale, north up: " + s.call_sign +
            "'s towers, the structures (red where notice is required, " +
            "orange where the verdict is borderline) and the distance within which " + paragraph_of(s) +
            " asks for notice.");
}

// The overall height comes first, being the one that is judged. The second figure is optional:
// "61.0 / 58.5", or "61.0 / not given".
std::string height_pair(const fcc::asr_structure& st)
{
    return fixed("%.1f", st.overall_height_m) +
        (st.structure_height_m ? fixed(" / %.1f", *st.structure_height_m) : std::string(" / not given"));
}

// Who owns each structure and what it is, then where it stands from the station and the verdict.
void structure_tables(
    html_page& page, const fcc::am_antenna_system& s, const std::vector<const near_row*>& rows)
{
    // The columns are split over two tables that are filled in the same loop, so line n of one is
    // the same structure as line n of the other.
    html_table identity{
        .caption = "Structures near " + s.call_sign + " " + hours_text(s.hours) + ": registration",
        .header = {"Registration", "Owner", "Type", "Status", "Height overall / without appurtenances, m",
            "Position, NAD83"},
        .first_numeric = 4};
    html_table placed{
        .caption = "Structures near " + s.call_sign + " " + hours_text(s.hours) + ": verdict and distance",
        .header = {"Registration", "Notice", "Borderline", "Distance, km", "Bearing, deg true",
            "Back, deg true", "Electrical height, deg"},
        .first_numeric = 3};
    for (const near_row* r : rows) {
        const fcc::asr_structure& st = *r->structure;
        // The station's own tower can be among the registered structures near it; the mark keeps
        // it from being read as a neighbour's. The same label goes into both tables so that they
        // can be matched.
        std::string registration =
            st.registration_number + (r->station_tower ? " (the station's own tower)" : "");
        identity.rows.push_back({registration, st.owner.empty() ? "not given" : st.owner,
            st.structure_type.empty() ? "not given" : st.structure_type,
            structure_status_text(st.status_code), height_pair(st),
            decimal_position(st.latitude_deg, st.longitude_deg)});
        placed.rows.push_back({registration, notice_text(*r), borderline_text(*r),
            fixed("%.3f", r->geometry.distance_km), fixed("%.1f", r->geometry.bearing_from_station_deg),
            fixed("%.1f", r->geometry.bearing_from_structure_deg), fixed("%.1f", r->verdict.height_deg)});
    }
    page.table(identity);
    page.table(placed);
}

// Goes through the systems twice: first what each station is, then what stands near it. A system
// without rows appears in both passes.
void station_question_sections(html_page& page, const near_exhibit_request& request)
{
    page.section("The station");
    for (const fcc::am_antenna_system* s : request.answer->systems)
        system_block(page, *s);
    page.section("The structures");
    page.paragraph(
        "Heights are the ASR's: the overall height above ground with appurtenances is the one judged; "
        "the structure's height without them is given beside it. Positions are the ASR's, NAD83.");
    for (const fcc::am_antenna_system* s : request.answer->systems) {
        std::vector<const near_row*> rows = rows_of(*request.answer, s);
        page.subheading(system_name(*s));
        // Says outright that nothing was found and skips the tables and the sketch, so an empty
        // result is not mistaken for an omission.
        if (rows.empty()) {
            page.paragraph("No registered structure stands within reach of this antenna system.");
            continue;
        }
        structure_tables(page, *s, rows);
        sketch_figure(page, *s, rows);
    }
}

// Describes the one structure first and then each system that reaches it, with its data, its pair
// and its sketch together. request.site is read without a test, so it must be set for this
// question.
void site_question_sections(html_page& page, const near_exhibit_request& request)
{
    const fcc::asr_structure& site = *request.site;
    page.section("The structure");
    // One height in metres gives a different electrical height at each frequency, so the row
    // refers to the tables below: 75 m is about 90 degrees at 1000 kHz but about 45 at 500 kHz.
    page.facts({{"Description", "a proposed or changed structure, not registered"},
        {"Position, NAD83 as given", position_text(site.latitude_deg, site.longitude_deg)},
        {"Overall height above ground",
            fixed("%.2f m, ", site.overall_height_m) + fixed("%.2f ft", ft_from_m(site.overall_height_m))},
        {"Electrical height", "differs from station to station: see each station's below"}});
    page.section("The stations");
    if (request.answer->rows.empty())
        page.paragraph("No AM antenna system's 1.30002 distance reaches the structure.");
    for (const fcc::am_antenna_system* s : systems_of(request)) {
        system_block(page, *s);
        // systems_of took its list from the rows for this question, so there is at least one row
        // here and the table is not empty.
        std::vector<const near_row*> rows = rows_of(*request.answer, s);
        html_table placed{.caption = "The structure from " + s->call_sign + " " + hours_text(s->hours),
            .header = {"Notice", "Borderline", "Distance, km", "Bearing from the station, deg true",
                "Bearing back, deg true", "Electrical height, deg"},
            .first_numeric = 2};
        for (const near_row* r : rows)
            placed.rows.push_back({notice_text(*r), borderline_text(*r),
                fixed("%.3f", r->geometry.distance_km), fixed("%.1f", r->geometry.bearing_from_station_deg),
                fixed("%.1f", r->geometry.bearing_from_structure_deg), fixed("%.1f", r->verdict.height_deg)});
        page.table(placed);
        sketch_figure(page, *s, rows);
    }
}

// The first three paragraphs hold for both questions. The last two depend on flags in the request,
// so that the text does not describe a reach or an estimate that was not used.
void method_section(html_page& page, const near_exhibit_request& request)
{
    page.section("The method");
    page.paragraph(
        "The stations are the current, licensed antenna systems of the FCC's AM engineering tables, one per "
        "mode of operation; their positions are NAD27 and are moved to NAD83 with PROJ, by the "
        "transformation "
        "named for each with its stated accuracy. Structures are the ASR's constructed and granted "
        "registrations, in NAD83. NAD83 is taken as WGS84: the two differ by about a metre to two in the "
        "contiguous states, well inside the datum shift's own accuracy.");
    page.paragraph(
        "Distances and bearings are along the WGS84 geodesic (GeographicLib) from the station's position, "
        "the "
        "array's reference point, to the structure. The rule's wavelength is the physical one, c / f with c "
        "= "
        "299,792,458 m/s; a structure's electrical height is its overall height in that wavelength.");
    page.paragraph(
        "A pair is borderline where its distance verdict would flip if the distance moved by the station "
        "position's stated accuracy, or where either verdict would flip if the wavelength were taken as 300 "
        "/ f "
        "metres, as some screening tools take it. A borderline pair is settled by a surveyed position and "
        "height, "
        "not by this screening.");
    // With this flag the rows also include structures outside the rule's circle, which explains
    // listed pairs that need no notice by distance.
    if (request.textbook_reach)
        page.paragraph("Structures beyond the rule's distance are listed too, out to the textbook estimate's "
                       "reach of just under 10 miles; their notice is \"not required\".");
    if (request.estimated)
        page.paragraph(
            "The textbook estimate reads the structure's effective field for 1 kW from the FCC chart for a "
            "vertical radiator (73.190 Figure 8, curve A) by its height in wavelengths, takes its gain over "
            "a "
            "half-wave dipole and so its effective area, and re-radiates half the power it absorbs from the "
            "station's field toward it at its distance, times its efficiency; the station's field toward it "
            "is "
            "its RMS for a non-directional station and its theoretical pattern for a directional one. The "
            "ripple is -20 log10(1 - x), x the re-radiated over the station's field at 1 km.");
}

// The pair's added columns (the cross-check's, the study's) as name and value, those with a
// value, a number to four figures as the other tables give them.
std::vector<std::pair<std::string, std::string>> extra_facts(
    const std::vector<const near_extra_columns*>& extras, std::size_t index)
{
    std::vector<std::pair<std::string, std::string>> facts;
    // index is the position of the pair in answer.rows. Each set of extra columns must therefore
    // have a row for each pair, in the same order and with a cell for each name, or the lookup
    // below would go out of range or describe another pair.
    for (const near_extra_columns* extra : extras)
        for (std::size_t i = 0; i < extra->names.size(); i++) {
            const std::string& cell = extra->rows[index][i];
            double number = 0;
            // Empty cells are dropped, so a pair without added values returns an empty list. A
            // cell that reads as a number is cut to four figures, "12.34567" to "12.35"; other
            // text, such as a word, is passed on unchanged.
            if (!cell.empty())
                facts.push_back(
                    {extra->names[i], read_decimal(cell, &number) ? fixed("%.4g", number) : cell});
        }
    return facts;
}

void results_section(html_page& page, const near_exhibit_request& request)
{
    const near_answer& answer = *request.answer;
    page.section("The results");
    page.emphasis(verdict(request));
    html_table estimates{.caption = "Textbook estimate",
        .header = {"Station", "Structure", "Station's field toward it, mV/m at 1 km",
            "Re-radiated, mV/m at 1 km", "Ripple, dB"},
        .first_numeric = 2};
    // A row with a re-radiated field is also expected to have field_1km and ripple_db, which are
    // read without a test. A row with an error shows the reason in place of the figures, and one
    // with neither was not estimated and is left out.
    for (const near_row& r : answer.rows) {
        const textbook_result& e = r.estimate;
        if (e.re_rad_1km)
            estimates.rows.push_back({r.station->call_sign, structure_name(r), fixed("%.2f", *e.field_1km),
                fixed("%.3g", *e.re_rad_1km),
                std::isinf(*e.ripple_db) ? "unbounded" : fixed("%.2f", *e.ripple_db)});
        else if (!e.error.empty())
            estimates.rows.push_back(
                {r.station->call_sign, structure_name(r), "not computed: " + e.error, "", ""});
    }
    // The rows are collected in any case, but the table is printed just when the estimate was
    // asked for, in step with its paragraph in method_section.
    if (request.estimated && !estimates.rows.empty())
        page.table(estimates);
    html_table studies{.caption = "Moment-method studies, every structure within reach in place",
        .header = {"Antenna system", "Pattern", "Figure", "Structures"},
        .first_numeric = 3};
    // Summarises each study in one line here; near_exhibit appends the full sections after this
    // one. The verdict and the figure are taken with the structures together, not one by one.
    for (const near_exhibit_study& study : request.studies) {
        const study_run& run = *study.run;
        studies.rows.push_back({system_name(*study.system), study_verdict(run.in, run.study.together),
            study_verdict_figure(run.in, run.study.together), std::to_string(run.in.structures.size())});
    }
    if (!studies.rows.empty()) {
        page.table(studies);
        page.paragraph(
            "Each study's array, structures, method and results follow, as a study of its own gives them.");
    }
    // The added columns come last in the section, so returning here skips nothing else. Anything
    // new that does not depend on them belongs above this line.
    if (request.extras.empty())
        return;
    // Goes by index, not by element, because the same number selects the pair and its row in the
    // extra columns.
    for (std::size_t i = 0; i < answer.rows.size(); i++) {
        std::vector<std::pair<std::string, std::string>> facts = extra_facts(request.extras, i);
        if (facts.empty())
            continue;
        page.subheading(answer.rows[i].station->call_sign + " " + hours_text(answer.rows[i].station->hours) +
            " and " + structure_name(answer.rows[i]) + ": the models' columns");
        page.facts(facts);
    }
}

} // namespace

std::string near_exhibit(const near_exhibit_request& request, const exhibit_context& context)
{
    // The same test on the question chooses the title here and the middle sections below, so the
    // two must stay in step. request.asked is put in as it was given.
    std::string title = request.question == near_question::station
        ? "Registered structures near " + request.asked + " (47 CFR 1.30002)"
        : "AM stations to notify of a proposed structure at " + request.asked + " (47 CFR 1.30002, 1.30004)";
    html_page page(title, context.program);
    purpose_section(page, request);
    if (request.question == near_question::station)
        station_question_sections(page, request);
    else
        site_question_sections(page, request);
    method_section(page, request);
    results_section(page, request);
    for (const near_exhibit_study& study : request.studies) {
        const fcc::am_antenna_system& s = *study.system;
        // Each study gets a context of its own with the system's NAD83 position and a note of
        // where that came from. The inputs stay empty in it; the closing section prints them from
        // the full context.
        exhibit_context at{.program = context.program,
            .command = context.command,
            .station_position = decimal_position(s.nad83.latitude_deg, s.nad83.longitude_deg) + ", NAD83",
            .station_position_source = "moved from the data's NAD27 as the station section says"};
        study_exhibit_sections(page, *study.run, at, study.run->station_name);
    }
    // Comes after the studies, so the command and input files stand once at the end of the whole
    // exhibit.
    exhibit_reproduction_section(page, context);
    return page.text();
}

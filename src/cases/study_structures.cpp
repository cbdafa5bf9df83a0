/*
 * Builds the `array_structure` that a study models from a structure's typed texts, whether handed
 * in by a caller or read from the rows of a CSV table. `study_structure_of` lets
 * `assess_structure` work out height, distance and direction, and `study_wire_of` adds base,
 * radius and skirt. Those three are read in that order, because the skirt needs the lattice found
 * with the radius, and the base as typed before it may replace it. A refusal adds its cause to
 * `errors` and yields no structure.
 */
#include "cases/study_structures.h"

#include "cases/csv_table.h"
#include "cases/study_tables.h"
#include "cases/typed_value.h"
#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "mom/lattice.h"

namespace {

// The message in `read_base` writes this limit out as digits, so the two have to change together.
constexpr double reactance_limit_ohms = 100000.0;
// These bound a typed radius; the default radius and one derived from a face width are not held to
// them here.
constexpr double radius_low_m = 0.01, radius_high_m = 10.0;

// A unit without a number counts as given too, so a half-typed value is not passed over in
// silence.
bool given(const typed_value& v)
{
    return !v.number.empty() || !v.unit.empty();
}

// grounded (the default), insulated, or a reactance in ohms with an optional "ohm" after it.
bool read_base(const typed_value& typed, array_structure& s, std::vector<std::string>& errors)
{
    std::string text = lower_case(typed.given);
    // Set before anything is checked, so `s` has a definite base even when the text is refused.
    s.base = study_base::grounded;
    if (text.empty() || text == "grounded")
        return true;
    if (text == "insulated") {
        s.base = study_base::insulated;
        return true;
    }
    // "-50 ohm" loses its suffix here and its blank below, and is read as -50. A suffix with
    // nothing before it is left in place, so a bare "ohm" goes to `read_decimal` whole.
    for (const char* unit : {"ohms", "ohm"}) {
        std::string suffix = unit;
        if (text.size() > suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            text.erase(text.size() - suffix.size());
            break;
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    double x;
    if (!read_decimal(text, &x)) {
        errors.push_back(label(typed) + " is not grounded, insulated or a base reactance in ohms");
        return false;
    }
    if (x < -reactance_limit_ohms || x > reactance_limit_ohms) {
        errors.push_back(label(typed) + " is out of range: -100000 to 100000 ohm");
        return false;
    }
    s.base = study_base::reactance;
    s.reactance_ohms = x;
    return true;
}

std::optional<double> metres(
    const typed_value& typed, double low, double high, std::vector<std::string>& errors)
{
    double v;
    if (!read_decimal(typed.number, &v)) {
        errors.push_back(label(typed) + " is not a number of metres");
        return std::nullopt;
    }
    if (v < low || v > high) {
        errors.push_back(
            label(typed) + " is out of range: " + shortest_text(low) + " to " + shortest_text(high) + " m");
        return std::nullopt;
    }
    return v;
}

// A typed radius comes first, then a typed face width, and failing both the lattice from the
// options with the default radius. `lattice` is handed on to the skirt, so it must match the
// radius chosen.
bool read_radius(const typed_wire& wire, double default_radius_m, array_structure& s,
    std::optional<lattice_faces>& lattice, std::vector<std::string>& errors)
{
    lattice = wire.options_lattice;
    s.radius_m = default_radius_m;
    if (given(wire.radius) && given(wire.face_width)) {
        errors.push_back(label(wire.radius) + " and " + label(wire.face_width) +
            ": give a radius or a face width, not both");
        return false;
    }
    if (given(wire.radius)) {
        // A structure given by its radius has no faces, so the options' lattice must not reach the
        // skirt's placement.
        lattice.reset();
        std::optional<double> r = metres(wire.radius, radius_low_m, radius_high_m, errors);
        s.radius_m = r.value_or(0.0);
        return r.has_value();
    }
    if (!given(wire.face_width))
        return true;
    // The width is read before the faces are checked, so that one pass reports both causes; it is
    // used only once both have passed. The faces are compared as text, so "3.0" is refused.
    std::optional<double> width = metres(wire.face_width, 0.05, 10.0, errors);
    if (wire.faces.number != "3" && wire.faces.number != "4") {
        errors.push_back((given(wire.faces) ? label(wire.faces) + " is not 3 or 4"
                                            : std::string(wire.faces.name) + " is missing") +
            ": a face width needs the number of faces");
        return false;
    }
    if (!width)
        return false;
    lattice = lattice_faces{*width, wire.faces.number == "3" ? 3 : 4};
    s.radius_m = lattice_radius_m(lattice->width_m, lattice->faces);
    return true;
}

// The skirt of `wire` on `s`, or the cause in `errors`.
bool read_study_skirt(const typed_wire& wire, const std::optional<lattice_faces>& lattice, array_structure& s,
    std::vector<std::string>& errors)
{
    const skirt_texts& cells = wire.skirt;
    bool from_cells = !cells.wires.empty() || !cells.offset.empty() || !cells.face_offset.empty() ||
        !cells.bottom.empty() || !cells.top.empty() || !cells.reactance.empty();
    // Messages should name what the user typed: the columns when a skirt cell is filled or the
    // options gave no skirt, the options otherwise.
    const skirt_names& names = from_cells || !wire.options_skirt ? skirt_column_names : skirt_option_names;
    std::optional<skirt_request> skirt = wire.options_skirt;
    std::string problem = read_skirt(cells, names, skirt);
    if (problem.empty())
        problem = place_skirt_from_faces(skirt, lattice, names);
    // This has to look at the base as `read_base` left it. The skirt's own reactance changes the
    // base further down, and checked after that a valid skirt would be refused.
    if (problem.empty() && skirt && s.base != study_base::grounded)
        problem = label(wire.base) + ": a skirt stands on a grounded structure, its reactance the skirt's, " +
            names.reactance;
    if (!problem.empty()) {
        errors.push_back(problem);
        return false;
    }
    // Having no skirt is a success; `s` keeps its base as read.
    if (!skirt)
        return true;
    s.skirt = skirt->geometry;
    s.skirt_top_found = skirt->find_top;
    if (skirt->reactance_ohms) {
        s.base = study_base::reactance;
        s.reactance_ohms = *skirt->reactance_ohms;
    }
    return true;
}

// The cells of `column` and its `unit_column`, their texts kept in `texts`.
typed_value cell_value(
    const csv_table& t, size_t r, typed_texts& texts, const char* column, const char* unit_column = nullptr)
{
    // A `typed_value` holds views, not strings, so `texts` owns the characters and must outlive
    // the value returned.
    std::string_view number = texts.keep(csv_table_cell(t, r, column));
    typed_value v{number, "", column, number};
    if (unit_column) {
        v.unit = texts.keep(lower_case(csv_table_cell(t, r, unit_column)));
        // "200" with "FT" is shown as "200 ft", and "200" alone without a trailing blank.
        v.given = texts.keep(
            std::string(number) + (number.empty() || v.unit.empty() ? "" : " ") + std::string(v.unit));
    }
    return v;
}

} // namespace

bool study_wire_of(
    const typed_wire& wire, double default_radius_m, array_structure& s, std::vector<std::string>& errors)
{
    // Base and radius are both read before either result is tested, so a row wrong in both gets
    // both messages. The skirt is read only when both are good.
    bool base = read_base(wire.base, s, errors);
    std::optional<lattice_faces> lattice;
    bool radius = read_radius(wire, default_radius_m, s, lattice, errors);
    return base && radius && read_study_skirt(wire, lattice, s, errors);
}

std::optional<array_structure> study_structure_of(typed_structure typed, const typed_wire& wire,
    const std::string& freq_text, const std::string& name, double default_radius_m,
    std::vector<std::string>& errors)
{
    typed.freq = typed_with_unit("--freq", freq_text);
    // `assess_structure` reads a field and an efficiency, which the study does not ask for.
    // Nothing computed from these two fixed texts enters the result.
    typed.field = split_field("1000@1km");
    typed.efficiency = {"0.5", "", "efficiency", "0.5"};
    structure_result r = assess_structure(typed);
    // Counted before the messages of `r` are added, so that they too refuse the structure below.
    size_t before = errors.size();
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
    // `assess_structure` takes a direction as optional, but a study cannot place the structure
    // without one, unless coordinates supply it.
    bool coordinates = given(typed.lat) || given(typed.station_lat);
    if (!coordinates && !given(typed.direction))
        errors.push_back(std::string(typed.direction.name) +
            " is missing: the study needs the structure's direction from the array's reference point");
    array_structure s{};
    s.name = name;
    bool wire_read = study_wire_of(wire, default_radius_m, s, errors);
    // `check_height` sets `height_wl` and `physical_wl` together, so testing the first also covers
    // the second, which is read next.
    if (errors.size() != before || !wire_read || !r.height_wl || !r.dist_km || !r.direction)
        return std::nullopt;
    // Despite the member's name this is the physical height, not the chart's. For 100 m at 1 MHz
    // it is 100 / 299.79 = 0.33356, where the chart's is 100 / 299.7 = 0.33367.
    s.height_wl = *r.physical_wl;
    s.distance_km = *r.dist_km;
    s.direction_deg = *r.direction;
    return s;
}

std::vector<array_structure> study_read_structures(std::FILE* file, const std::string& path,
    const std::string& freq_text, double default_radius_m, std::vector<std::string>& errors)
{
    csv_table t{.path = path};
    std::string refused = csv_table_read(file, t, {"height", "height_unit"});
    // An empty list alone does not tell a refused table from one without rows; the caller has to
    // look at `errors`.
    if (!refused.empty()) {
        errors.push_back(refused);
        return {};
    }
    std::vector<array_structure> structures;
    for (size_t r = 0; r < t.rows.size(); r++) {
        // One store for each row; `typed` and the wire below point into it until
        // `study_structure_of` is done.
        typed_texts texts;
        typed_structure typed;
        typed.height = cell_value(t, r, texts, "height", "height_unit");
        typed.distance = cell_value(t, r, texts, "distance", "distance_unit");
        typed.direction = cell_value(t, r, texts, "direction");
        typed.station_lat = cell_value(t, r, texts, "station_lat");
        typed.station_lon = cell_value(t, r, texts, "station_lon");
        typed.lat = cell_value(t, r, texts, "lat");
        typed.lon = cell_value(t, r, texts, "lon");
        const skirt_names& n = skirt_column_names;
        // The members are filled by position, so their order must follow `typed_wire`. The
        // options' lattice and skirt are not passed, so a row is built from its own cells and the
        // default radius.
        typed_wire wire = {cell_value(t, r, texts, "base"), cell_value(t, r, texts, "radius_m"),
            cell_value(t, r, texts, "face_width"), cell_value(t, r, texts, "faces"),
            {cell_value(t, r, texts, n.wires).number, cell_value(t, r, texts, n.offset).number,
                cell_value(t, r, texts, n.face_offset).number, cell_value(t, r, texts, n.bottom).number,
                cell_value(t, r, texts, n.top).number, cell_value(t, r, texts, n.reactance).number}};
        std::string name = csv_table_echo(t, r, "location");
        // Kept apart from `errors` so that each message can be prefixed with its place in the
        // table.
        std::vector<std::string> row_errors;
        std::optional<array_structure> s = study_structure_of(typed, wire, freq_text,
            name.empty() ? "line " + std::to_string(t.lines[r]) : name, default_radius_m, row_errors);
        for (const std::string& e : row_errors)
            errors.push_back(csv_table_where(t, r) + e);
        // A refused row does not stop the others, so the list may be shorter than the table while
        // `errors` says why.
        if (s)
            structures.push_back(*s);
    }
    return structures;
}

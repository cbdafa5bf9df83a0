/*
 * Turns CSV rows into the towers and augmentations of a study, and writes both back as CSV. The
 * column descriptions at the top serve both directions, so a header written here carries the names
 * the readers look up. For a tower, the cells are read as numbers, tower_radius settles the wire,
 * and tower_loading_refusal judges the loading before tower_loading_note and tower_shape_of use
 * it. Faults collect in the caller's errors while later rows are still read, so a returned list
 * stands for the whole file only when no error was added.
 */
#include "cases/study_tables.h"

#include "cases/csv_table.h"
#include "cases/tower_loading.h"
#include "formats/csv.h"
#include "formats/letter_case.h"
#include "formats/number_text.h"
#include "mom/lattice.h"

namespace {

constexpr number_column field_ratio = {"field_ratio", 0.0, 100.0, ""};
constexpr number_column phase = {"phase_deg", -360.0, 360.0, "degrees"};
constexpr number_column spacing = {"spacing_deg", 0.0, 3600.0, "electrical degrees"};
constexpr number_column orientation = {"orientation_deg", -360.0, 360.0, "degrees true"};
constexpr number_column tower_height = {"height_deg", study_tower_min_deg, study_tower_max_deg, "electrical degrees"};
constexpr number_column radius = {"radius_m", 0.01, 10.0, "m"};
constexpr number_column face_width = {"face_width_m", 0.05, 10.0, "m"};
// Wider than the switches the model takes, so that a 3 or a 9 gets past the range and
// tower_loading_refusal can say what is wrong with it.
constexpr number_column top_loaded_switch = {"top_loaded_switch", 0.0, 100.0, ""};
// The order A to D matters: the reader passes entries 0 to 3 to tower_shape_of by position, and
// the writer pairs them with a_deg to d_deg.
constexpr number_column loading_heights[] = {{"topload_a_deg", 0.0, 360.0, "electrical degrees"},
    {"topload_b_deg", 0.0, 360.0, "electrical degrees"}, {"topload_c_deg", 0.0, 360.0, "electrical degrees"},
    {"topload_d_deg", 0.0, 360.0, "electrical degrees"}};

constexpr number_column augment_azimuth = {"azimuth_deg", 0.0, 360.0, "degrees true"};
constexpr number_column augment_span = {"span_deg", 0.1, 360.0, "degrees"};
constexpr number_column augment_radiation = {"radiation_mv_m", 0.001, 100000.0, "mV/m"};

// A tower's wire radius from radius_m, or face_width_m with faces, or the default.
std::optional<double> tower_radius(const csv_table& t, size_t r, std::vector<std::string>& errors)
{
    // Presence is judged by the cell's text, not its number, so an unreadable radius_m still
    // counts as given and does not fall back to the default.
    bool has_radius = !csv_table_cell(t, r, radius.name).empty();
    bool has_width = !csv_table_cell(t, r, face_width.name).empty();
    if (has_radius && has_width) {
        errors.push_back(csv_table_where(t, r) + "give radius_m or face_width_m, not both");
        return std::nullopt;
    }
    if (has_radius)
        return csv_table_number(t, r, radius, true, errors);
    if (!has_width)
        return study_default_radius_m;
    std::optional<double> width = csv_table_number(t, r, face_width, true, errors);
    // Compared as text, so "3.0" is refused. The width was read first, so both cells are checked
    // before either one ends the row.
    std::string faces = csv_table_cell(t, r, "faces");
    if (faces != "3" && faces != "4") {
        errors.push_back(csv_table_where(t, r) + "faces " +
            (faces.empty() ? "is missing" : csv_table_echo(t, r, "faces") + " is not 3 or 4") +
            ": face_width_m needs the number of faces");
        return std::nullopt;
    }
    if (!width)
        return std::nullopt;
    // The check above leaves only "3" and "4", so whatever is not 3 here is 4.
    return lattice_radius_m(*width, faces == "3" ? 3 : 4);
}

} // namespace

std::vector<array_tower> study_read_towers(std::FILE* file, const std::string& path,
    std::vector<std::string>& errors, std::vector<std::string>& notes)
{
    csv_table t{.path = path};
    std::string refused = csv_table_read(
        file, t, {field_ratio.name, phase.name, spacing.name, orientation.name, tower_height.name});
    if (!refused.empty()) {
        errors.push_back(refused);
        return {};
    }
    std::vector<array_tower> towers;
    for (size_t r = 0; r < t.rows.size(); r++) {
        // The count of errors at the start of the row: a higher one at its end means that this row
        // is faulty, whatever earlier rows added.
        size_t before = errors.size();
        std::optional<double> f = csv_table_number(t, r, field_ratio, true, errors);
        std::optional<double> p = csv_table_number(t, r, phase, true, errors);
        std::optional<double> s = csv_table_number(t, r, spacing, true, errors);
        std::optional<double> o = csv_table_number(t, r, orientation, true, errors);
        std::optional<double> h = csv_table_number(t, r, tower_height, true, errors);
        std::optional<double> a = tower_radius(t, r, errors);
        std::optional<double> kind = csv_table_number(t, r, top_loaded_switch, false, errors);
        // The cast drops any fraction, so 1.5 becomes 1 here; the comparison with *kind below
        // catches that. An empty switch counts as 0, a plain tower.
        int loading = kind ? static_cast<int>(*kind) : 0;
        // Heights A to D give the rule's f(theta); the model's wire is height_deg.
        std::optional<double> heights[4];
        for (int i = 0; i < 4; i++)
            heights[i] = csv_table_number(t, r, loading_heights[i], false, errors);
        std::string tower = csv_table_echo(t, r, "tower");
        // A tower without a name goes by its place among the rows read, counting from 1, so a
        // faulty row before it does not shift its number.
        std::string tower_named = "tower " + (tower.empty() ? std::to_string(r + 1) : tower);
        std::string refused = tower_loading_refusal(tower_named, loading);
        // Replaces the refusal worked out from the cut-off number: 3.5 is reported as no whole
        // number, not as special formula 3.
        if (kind && *kind != loading)
            refused = tower_named + " has top_loaded_switch " + csv_table_echo(t, r, top_loaded_switch.name) +
                ", which is no whole number";
        if (!refused.empty())
            errors.push_back(csv_table_where(t, r) + refused);
        // An empty ref is accepted and ends up as origin below.
        std::string ref = lower_case(csv_table_cell(t, r, "ref"));
        if (!ref.empty() && ref != "origin" && ref != "previous")
            errors.push_back(
                csv_table_where(t, r) + "ref " + csv_table_echo(t, r, "ref") + " is not origin or previous");
        if (ref == "previous" && r == 0)
            errors.push_back(
                csv_table_where(t, r) + "ref previous on the first tower: there is no tower before it");
        // Guards the dereferences below: they need every required value, and rely on a reading
        // that returned nothing having added its error. It comes after all the checks, so one pass
        // tells all the faults of a row.
        if (errors.size() != before)
            continue;
        // Past the refusal check the switch is 0, 1 or 2, and only rows that are kept leave a
        // note.
        std::string note = tower_loading_note(tower_named, loading, *h);
        if (!note.empty())
            notes.push_back(note);
        // The shape may be built from heights A to D, while the wire keeps height_deg: with switch
        // 1, A 80, B 20 and height_deg 100, the shape has height 80 and loading 20, the wire 100.
        towers.push_back({tower.empty() ? std::to_string(r + 1) : tower,
            {*f, *p, *s, *o, ref == "previous" ? array_ref::previous : array_ref::origin,
                tower_shape_of(loading, *h, heights[0], heights[1], heights[2], heights[3])},
            *h, *a});
    }
    return towers;
}

std::vector<augmentation> study_read_augmentations(
    std::FILE* file, const std::string& path, std::vector<std::string>& errors)
{
    csv_table t{.path = path};
    std::string refused =
        csv_table_read(file, t, {augment_azimuth.name, augment_span.name, augment_radiation.name});
    if (!refused.empty()) {
        errors.push_back(refused);
        return {};
    }
    std::vector<augmentation> augmentations;
    for (size_t r = 0; r < t.rows.size(); r++) {
        std::optional<double> a = csv_table_number(t, r, augment_azimuth, true, errors);
        std::optional<double> s = csv_table_number(t, r, augment_span, true, errors);
        std::optional<double> e = csv_table_number(t, r, augment_radiation, true, errors);
        // A row lacking any of the three numbers is left out, and the rows after it are still
        // read.
        if (a && s && e)
            augmentations.push_back({*a, *s, *e});
    }
    return augmentations;
}

std::string study_towers_csv(
    const std::vector<array_tower>& towers, const std::vector<tower_loading_row>& loading)
{
    std::string out;
    // The cells of each row below must keep this order. There are no face_width_m and faces
    // columns: a radius that came from them is written as the radius_m it gave.
    csv_append_row(out,
        {"tower", field_ratio.name, phase.name, spacing.name, orientation.name, "ref", tower_height.name,
            radius.name, top_loaded_switch.name, loading_heights[0].name, loading_heights[1].name,
            loading_heights[2].name, loading_heights[3].name});
    // A height that is not there becomes an empty cell, not 0, as tower_shape_of tells the two
    // apart.
    auto optional_text = [](const std::optional<double>& v) { return v ? shortest_text(*v) : std::string(); };
    for (std::size_t i = 0; i < towers.size(); i++) {
        const array_tower& t = towers[i];
        // Rows are matched to towers by index; a tower past the end of `loading` is written as
        // plain, with switch 0 and four empty heights.
        tower_loading_row kind = i < loading.size() ? loading[i] : tower_loading_row{0, {}, {}, {}, {}};
        csv_append_row(out,
            {t.name, shortest_text(t.element.field_ratio), shortest_text(t.element.phase_deg),
                shortest_text(t.element.spacing_deg), shortest_text(t.element.orientation_deg),
                t.element.ref == array_ref::previous ? "previous" : "origin", shortest_text(t.height_deg),
                shortest_text(t.radius_m), std::to_string(kind.top_loaded_switch), optional_text(kind.a_deg),
                optional_text(kind.b_deg), optional_text(kind.c_deg), optional_text(kind.d_deg)});
    }
    return out;
}

std::string study_augmentations_csv(const std::vector<augmentation>& augmentations)
{
    std::string out;
    csv_append_row(out, {augment_azimuth.name, augment_span.name, augment_radiation.name});
    for (const augmentation& a : augmentations)
        csv_append_row(
            out, {shortest_text(a.azimuth_deg), shortest_text(a.span_deg), shortest_text(a.radiation_mv_m)});
    return out;
}

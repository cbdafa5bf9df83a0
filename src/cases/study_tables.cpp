#include "cases/study_tables.h"

#include "cases/csv_table.h"
#include "formats/letter_case.h"
#include "mom/lattice.h"

namespace {

constexpr number_column field_ratio = {"field_ratio", 0.0, 100.0, ""};
constexpr number_column phase = {"phase_deg", -360.0, 360.0, "degrees"};
constexpr number_column spacing = {"spacing_deg", 0.0, 3600.0, "electrical degrees"};
constexpr number_column orientation = {"orientation_deg", -360.0, 360.0, "degrees true"};
// the chart's heights, 0.05 to 0.625 wavelength, as for the AM tower of one structure
constexpr number_column tower_height = {"height_deg", 18.0, 225.0, "electrical degrees"};
constexpr number_column radius = {"radius_m", 0.01, 10.0, "m"};
constexpr number_column face_width = {"face_width_m", 0.05, 10.0, "m"};
constexpr number_column top_loading = {"top_loading_deg", -360.0, 360.0, "electrical degrees"};

constexpr number_column augment_azimuth = {"azimuth_deg", 0.0, 360.0, "degrees true"};
constexpr number_column augment_span = {"span_deg", 0.1, 360.0, "degrees"};
constexpr number_column augment_radiation = {"radiation_mv_m", 0.001, 100000.0, "mV/m"};

// A tower's wire radius from radius_m, or face_width_m with faces, or the default.
std::optional<double> tower_radius(const csv_table& t, size_t r, std::vector<std::string>& errors)
{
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
    std::string faces = csv_table_cell(t, r, "faces");
    if (faces != "3" && faces != "4") {
        errors.push_back(csv_table_where(t, r) + "faces " +
            (faces.empty() ? "is missing" : csv_table_echo(t, r, "faces") + " is not 3 or 4") +
            ": face_width_m needs the number of faces");
        return std::nullopt;
    }
    if (!width)
        return std::nullopt;
    return lattice_radius_m(*width, faces == "3" ? 3 : 4);
}

} // namespace

std::vector<array_tower> study_read_towers(
    std::FILE* file, const std::string& path, std::vector<std::string>& errors)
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
        size_t before = errors.size();
        std::optional<double> f = csv_table_number(t, r, field_ratio, true, errors);
        std::optional<double> p = csv_table_number(t, r, phase, true, errors);
        std::optional<double> s = csv_table_number(t, r, spacing, true, errors);
        std::optional<double> o = csv_table_number(t, r, orientation, true, errors);
        std::optional<double> h = csv_table_number(t, r, tower_height, true, errors);
        std::optional<double> a = tower_radius(t, r, errors);
        std::optional<double> top = csv_table_number(t, r, top_loading, false, errors);
        if (top && *top != 0.0)
            errors.push_back(csv_table_where(t, r) + "top_loading_deg " + csv_table_echo(t, r, top_loading.name) +
                " is refused: top-loaded and sectionalized towers are not modelled");
        std::string ref = lower_case(csv_table_cell(t, r, "ref"));
        if (!ref.empty() && ref != "origin" && ref != "previous")
            errors.push_back(
                csv_table_where(t, r) + "ref " + csv_table_echo(t, r, "ref") + " is not origin or previous");
        if (ref == "previous" && r == 0)
            errors.push_back(
                csv_table_where(t, r) + "ref previous on the first tower: there is no tower before it");
        if (errors.size() != before)
            continue;
        std::string name = csv_table_echo(t, r, "tower");
        towers.push_back({name.empty() ? std::to_string(r + 1) : name,
            {*f, *p, *s, *o, ref == "previous" ? array_ref::previous : array_ref::origin}, *h, *a});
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
        if (a && s && e)
            augmentations.push_back({*a, *s, *e});
    }
    return augmentations;
}

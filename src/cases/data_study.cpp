/*
 * Turns one antenna system's database record and its nearby structures into the inputs of an array
 * study. data_study_of sets frequency, power and Q first, refuses systems it cannot model, then
 * builds the towers, the augmentations and last the structures, which go through the same reading
 * as typed input. A refusal returns early with error set and the study partly filled, so error has
 * to be looked at before the rest. A structure that fails does not stop the study; its reason goes
 * to left_out.
 */
#include "cases/data_study.h"

#include "cases/study_structures.h"
#include "cases/study_tables.h"
#include "cases/tower_loading.h"
#include "formats/number_text.h"

namespace {

std::string tower_name(const fcc::am_antenna_system& system, const fcc::am_tower& tower)
{
    return "tower " + std::to_string(tower.tower_number) + " of antenna system " +
        std::to_string(system.antenna_system_id);
}

// The tower's whole electrical height: the database's, or for a top-loaded tower without it
// its height and its top loading, A and B.
std::string tower_height(const fcc::am_antenna_system& system, const fcc::am_tower& tower, double& height_deg,
    std::vector<std::string>& notes)
{
    std::string name = tower_name(system, tower);
    std::string refused = tower_loading_refusal(name, tower.top_loaded_switch);
    if (!refused.empty())
        return refused;
    height_deg = tower.electrical_height_deg;
    // The sum stands in just for a top-loaded tower whose database height is zero or less: A 80
    // and B 15 give 95. With either one missing the height stays as it was, and the next check
    // refuses the tower.
    if (height_deg <= 0.0 && tower.kind == fcc::tower_kind::top_loaded && tower.topload_a_deg &&
        tower.topload_b_deg)
        height_deg = *tower.topload_a_deg + *tower.topload_b_deg;
    // Written as a negation so that a NaN is refused here too; it would pass both comparisons of
    // the range check below.
    if (!(height_deg > 0.0))
        return name + " has no electrical height in the data";
    if (height_deg < study_tower_min_deg || height_deg > study_tower_max_deg)
        return name + ": height_deg " + shortest_text(height_deg) + " is out of range: " +
            shortest_text(study_tower_min_deg) + " to " + shortest_text(study_tower_max_deg) + " electrical degrees";
    std::string note = tower_loading_note(name, tower.top_loaded_switch, height_deg);
    if (!note.empty())
        notes.push_back(note);
    return "";
}

} // namespace

data_study data_study_of(const fcc::am_antenna_system& system, const std::vector<const near_row*>& rows,
    const mom_settings& settings)
{
    data_study study;
    study_inputs& in = study.in;
    in.freq_mhz = system.frequency_khz / khz_per_mhz;
    in.rms_mv_m = system.rms_theoretical_mv_m;
    in.power_kw = system.power_kw;
    // Just the nec part of the options is taken: kept decks, time limit and gate. The wire radius,
    // base loss and coil Q of the settings do not reach the study.
    in.nec = mom_options_for(settings, "").nec;
    in.deck_name = "station-" + std::to_string(system.antenna_system_id);
    in.q_mv_m = system.q_custom_mv_m;
    in.q_source = "database";
    if (in.q_mv_m)
        in.notes.push_back("Q " + shortest_text(*in.q_mv_m) +
            " mV/m at 1 km as the database's q_factor gives it (not the rule's formula)");
    if (!system.directional || system.towers.size() < 2) {
        study.error = "the study from the data is for a directional antenna system with its towers";
        return study;
    }
    if (system.towers.size() > array_max_towers) {
        study.error = "antenna system " + std::to_string(system.antenna_system_id) + " has " +
            std::to_string(system.towers.size()) + " towers; a study models at most " +
            std::to_string(array_max_towers);
        return study;
    }
    station_radiation radiation = radiation_of(system);
    for (std::size_t t = 0; t < system.towers.size(); t++) {
        double height_deg = 0;
        study.error = tower_height(system, system.towers[t], height_deg, in.notes);
        if (!study.error.empty())
            return study;
        const fcc::am_tower& tower = system.towers[t];
        study.loading.push_back({.top_loaded_switch = tower.top_loaded_switch,
            .a_deg = tower.topload_a_deg,
            .b_deg = tower.topload_b_deg,
            .c_deg = tower.topload_c_deg,
            .d_deg = tower.topload_d_deg});
        // radiation.towers is read with the index of system.towers, so both must keep one order.
        // The copy's shape is made anew from height_deg, so that a tower whose height came from A
        // and B is shaped by that sum.
        array_element element = radiation.towers[t];
        element.shape = tower_shape_of(tower.top_loaded_switch, height_deg, tower.topload_a_deg,
            tower.topload_b_deg, tower.topload_c_deg, tower.topload_d_deg);
        in.towers.push_back({.name = std::to_string(system.towers[t].tower_number),
            .element = element,
            .height_deg = height_deg,
            .radius_m = study_default_radius_m});
    }
    for (const fcc::am_augmentation& a : system.augmentations)
        in.augmentations.push_back(
            {.azimuth_deg = a.azimuth_deg, .span_deg = a.span_deg, .radiation_mv_m = a.radiation_mv_m});

    std::string freq_text = shortest_text(in.freq_mhz);
    // Each pass adds one entry to left_out, which so lines up with the `rows` passed in, while
    // study.rows lines up with in.structures.
    for (const near_row* row : rows) {
        // As a user would type the structure: its height in metres, its distance and its
        // direction from the array's reference point, the station's position.
        std::string height = shortest_text(row->structure->overall_height_m) + "m";
        std::string distance = shortest_text(row->geometry.distance_km) + "km";
        std::string direction = shortest_text(row->geometry.bearing_from_station_deg);
        typed_structure typed;
        typed.height = typed_with_unit("height", height);
        typed.distance = typed_with_unit("distance", distance);
        typed.direction = {direction, "", "direction", direction};
        if (row->station_tower) {
            study.left_out.push_back("one of the station's own towers, which the study models as the array");
            continue;
        }
        std::vector<std::string> errors;
        std::string name =
            row->structure->registration_number.empty() ? "site" : row->structure->registration_number;
        std::optional<array_structure> s =
            study_structure_of(typed, typed_wire{}, freq_text, name, study_default_radius_m, errors);
        // errors.front() relies on study_structure_of leaving a message whenever it returns
        // nothing.
        study.left_out.push_back(s ? "" : errors.front());
        if (!s)
            continue;
        // Counted after the structure has been read, so one that cannot be modelled takes no
        // place. Rows are taken in the order given: "nearest" in the message holds when the caller
        // passes them nearest first.
        if (in.structures.size() == array_max_structures) {
            study.left_out.back() = "beyond the " + std::to_string(array_max_structures) +
                " nearest structures a study models together";
            continue;
        }
        in.structures.push_back(*s);
        study.rows.push_back(row);
    }
    return study;
}

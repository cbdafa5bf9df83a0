#include "near/near_question.h"


#include <algorithm>
#include <cctype>

namespace {

constexpr double khz_per_mhz = 1000.0;

bool same_call_sign(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

bool all_digits(const std::string& text)
{
    return !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool is_asked(const fcc::am_antenna_system& system, const near_request& request)
{
    if (request.hours && system.hours != *request.hours)
        return false;
    if (all_digits(request.station))
        return std::to_string(system.facility_id) == request.station;
    return same_call_sign(system.call_sign, request.station);
}

double accuracy_of(const fcc::am_antenna_system& system)
{
    return system.nad83.accuracy_m.value_or(unstated_datum_accuracy_m);
}

near_station near_station_of(const fcc::am_antenna_system& system)
{
    return {.position = {system.nad83.latitude_deg, system.nad83.longitude_deg},
        .freq_mhz = system.frequency_khz / khz_per_mhz,
        .directional = system.directional,
        .position_accuracy_m = accuracy_of(system)};
}

} // namespace

station_radiation radiation_of(const fcc::am_antenna_system& system)
{
    station_radiation radiation{.directional = system.directional,
        .rms_mv_m = system.rms_theoretical_mv_m,
        .power_kw = system.power_kw,
        .towers = {}};
    for (const fcc::am_tower& tower : system.towers)
        radiation.towers.push_back({.field_ratio = tower.field_ratio,
            .phase_deg = tower.phasing_deg,
            .spacing_deg = tower.spacing_deg,
            .orientation_deg = tower.orientation_deg,
            .ref = tower.spaced_from == fcc::spacing_reference::previous_tower ? array_ref::previous
                                                                               : array_ref::origin});
    return radiation;
}

near_answer answer_near(
    const near_request& request, const fcc::asr_data& asr, const fcc::am_data& am, const fcc::asr_structure* site)
{
    near_answer answer;
    std::vector<const fcc::am_antenna_system*> systems;
    for (const fcc::am_antenna_system& system : am.systems)
        if (request.question != near_question::station || is_asked(system, request))
            systems.push_back(&system);
    if (request.question == near_question::station && systems.empty()) {
        answer.error = "no current antenna system of the call sign or facility id " + request.station +
            (request.hours ? " in that mode of operation" : "");
        return answer;
    }
    std::vector<const fcc::asr_structure*> structures;
    if (request.question == near_question::site)
        structures.push_back(site);
    else
        for (const fcc::asr_structure& structure : asr.structures)
            structures.push_back(&structure);

    std::vector<near_station> stations;
    stations.reserve(systems.size());
    for (const fcc::am_antenna_system* system : systems)
        stations.push_back(near_station_of(*system));
    std::vector<near_structure> places;
    places.reserve(structures.size());
    for (const fcc::asr_structure* structure : structures)
        places.push_back({{structure->latitude_deg, structure->longitude_deg}, structure->overall_height_m});

    std::vector<near_pair> pairs = pairs_within_reach(stations, places, request.reach);
    answer.rows.reserve(pairs.size());
    // Pairs come station by station, so each station's pattern is made once.
    std::optional<station_field> field;
    std::uint32_t field_of = 0;
    for (const near_pair& pair : pairs) {
        const fcc::am_antenna_system& system = *systems[pair.station];
        if (!field || field_of != pair.station) {
            field.emplace(radiation_of(system));
            field_of = pair.station;
        }
        textbook_inputs in{.field_1km = field->toward(pair.geometry.bearing_from_station_deg),
            .freq_mhz = stations[pair.station].freq_mhz,
            .height_m = places[pair.structure].height_m,
            .distance_km = pair.geometry.distance_km,
            .efficiency = request.efficiency};
        textbook_result estimate = textbook_estimate(in);
        answer.rows.push_back({.station = &system,
            .structure = structures[pair.structure],
            .position_accuracy_m = stations[pair.station].position_accuracy_m,
            .geometry = pair.geometry,
            .verdict = pair.verdict,
            .estimate = std::move(estimate)});
    }
    return answer;
}

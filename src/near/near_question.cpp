/*
 * Selects the antenna systems and the structures a request asks about, hands both as positions to
 * the pairing, and turns each pair that comes back into a row with its textbook estimate. Pairs
 * name their two sides by index, so the lists of pointers and the lists of positions built from
 * them must keep the same order. A station's tower layout serves twice: for its field toward a
 * structure, and for telling whether that structure stands at one of its own towers. Rows point
 * into the caller's data.
 */
#include "near/near_question.h"

#include "model/wavelength.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Only the case of letters is ignored: a suffix or a space in one and not the other makes them
// differ.
bool same_call_sign(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal is given no end for `b` and would read past
    // a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // std::toupper is undefined for a negative char, hence the casts.
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

bool all_digits(const std::string& text)
{
    // std::all_of is true of an empty text, so that is ruled out first.
    return !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A request of digits alone is compared with the facility id and never with the call sign. Several
// systems can match one request, such as one for each mode of operation.
bool is_asked(const fcc::am_antenna_system& system, const near_request& request)
{
    if (request.hours && system.hours != *request.hours)
        return false;
    // A facility id typed with leading zeros is the same id.
    if (all_digits(request.station)) {
        std::int64_t id = 0;
        auto [end, error] =
            std::from_chars(request.station.data(), request.station.data() + request.station.size(), id);
        // A number too large for 64 bits sets `error` and so matches no station.
        return error == std::errc() && end == request.station.data() + request.station.size() &&
            id == system.facility_id;
    }
    return same_call_sign(system.call_sign, request.station);
}

double accuracy_of(const fcc::am_antenna_system& system)
{
    // A stated accuracy is kept even when it is 0; only an absent one becomes 100 m.
    return system.nad83.accuracy_m.value_or(unstated_datum_accuracy_m);
}

near_station near_station_of(const fcc::am_antenna_system& system)
{
    return {.position = {system.nad83.latitude_deg, system.nad83.longitude_deg},
        .freq_mhz = system.frequency_khz / khz_per_mhz,
        .directional = system.directional,
        .position_accuracy_m = accuracy_of(system)};
}

// Where each of the station's towers stands from its position, east and north in metres: the
// array's electrical degrees in the physical wavelength, or the position itself for one tower.
std::vector<std::pair<double, double>> tower_places_m(const fcc::am_antenna_system& system)
{
    std::vector<array_element> towers = radiation_of(system).towers;
    // With no towers listed, the station's own position is still there to compare a structure
    // with.
    if (towers.empty())
        return {{0.0, 0.0}};
    // A wavelength is 360 electrical degrees: near 1 MHz it is about 300 m, so a spacing of 90
    // degrees is about 75 m.
    double metres_per_deg = physical_wavelength_m(system.frequency_khz / khz_per_mhz) / 360.0;
    std::vector<std::pair<double, double>> places;
    for (const array_position& at : array_positions(towers))
        places.emplace_back(at.east_deg * metres_per_deg, at.north_deg * metres_per_deg);
    return places;
}

bool stands_on_a_tower(
    const std::vector<std::pair<double, double>>& towers, const pair_geometry& geometry, double reach_m)
{
    // Bearings run clockwise from north, so the sine gives east and the cosine north: 0.5 km at 90
    // degrees is 500 m east and 0 m north.
    double bearing = geometry.bearing_from_station_deg * std::numbers::pi / 180.0;
    double east = geometry.distance_km * 1000.0 * std::sin(bearing);
    double north = geometry.distance_km * 1000.0 * std::cos(bearing);
    for (auto [tower_east, tower_north] : towers)
        if (std::hypot(east - tower_east, north - tower_north) <= reach_m)
            return true;
    return false;
}

} // namespace

double station_tower_reach_m(double position_accuracy_m)
{
    // An accuracy of 5 m gives a reach of 15 m; the unstated 100 m is cut to 20 m and gives 30 m.
    return std::min(position_accuracy_m, 20.0) + 10.0;
}

station_radiation radiation_of(const fcc::am_antenna_system& system)
{
    station_radiation radiation{.directional = system.directional,
        .rms_mv_m = system.rms_theoretical_mv_m,
        .power_kw = system.power_kw,
        .towers = {}};
    // The order must be kept, as a tower spaced from the previous one depends on which comes
    // before it.
    for (const fcc::am_tower& tower : system.towers)
        radiation.towers.push_back({.field_ratio = tower.field_ratio,
            .phase_deg = tower.phasing_deg,
            .spacing_deg = tower.spacing_deg,
            .orientation_deg = tower.orientation_deg,
            .ref = tower.spaced_from == fcc::spacing_reference::previous_tower ? array_ref::previous
                                                                               : array_ref::origin});
    return radiation;
}

// The site question needs `site` to be non-null, since it is read below; the other questions
// ignore it.
near_answer answer_near(
    const near_request& request, const fcc::asr_data& asr, const fcc::am_data& am, const fcc::asr_structure* site)
{
    near_answer answer;
    std::vector<const fcc::am_antenna_system*> systems;
    // The call sign, facility id and hours narrow the systems for the station question only.
    for (const fcc::am_antenna_system& system : am.systems)
        if (request.question != near_question::station || is_asked(system, request))
            systems.push_back(&system);
    // A station that is found but has no structure within reach is no error: its systems are
    // returned with no rows.
    if (request.question == near_question::station && systems.empty()) {
        answer.error = "no current antenna system of the call sign or facility id " + request.station +
            (request.hours ? " in that mode of operation" : "");
        return answer;
    }
    if (request.question == near_question::station)
        answer.systems = systems;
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
    std::vector<std::pair<double, double>> towers;
    std::uint32_t field_of = 0;
    for (const near_pair& pair : pairs) {
        const fcc::am_antenna_system& system = *systems[pair.station];
        // `field` is tested as well as the index because `field_of` starts at 0, which is also the
        // first station's index.
        if (!field || field_of != pair.station) {
            field.emplace(radiation_of(system));
            towers = tower_places_m(system);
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
            .station_tower = stands_on_a_tower(
                towers, pair.geometry, station_tower_reach_m(stations[pair.station].position_accuracy_m)),
            .geometry = pair.geometry,
            .verdict = pair.verdict,
            .estimate = std::move(estimate)});
    }
    return answer;
}

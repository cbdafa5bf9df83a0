/*
 * Asks the near question about a made-up two-tower station and checks which structures are
 * recognised as its own towers. The structures are placed by geodesic from the station's
 * coordinates, so their true distances are known to the metre. answer_near returns a row for each,
 * whose station_tower flag is compared by registration number. A second test takes the reach used
 * for that decision by itself.
 */
#include "near/near_question.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();

fcc::asr_structure structure_at(const fcc::am_antenna_system& station, const std::string& registration,
    double azimuth_deg, double metres)
{
    fcc::asr_structure s;
    s.registration_number = registration;
    // The same height for all of them, so that only their places differ.
    s.overall_height_m = 60.0;
    s.status_code = 'C';
    // Direct writes the end point of the geodesic straight into the structure's latitude and
    // longitude.
    wgs84.Direct(station.nad83.latitude_deg, station.nad83.longitude_deg, azimuth_deg, metres, s.latitude_deg,
        s.longitude_deg);
    return s;
}

fcc::am_tower tower(int number, double spacing_deg, double orientation_deg)
{
    fcc::am_tower t;
    t.tower_number = number;
    t.field_ratio = 1.0;
    t.spacing_deg = spacing_deg;
    t.orientation_deg = orientation_deg;
    t.electrical_height_deg = 90.0;
    return t;
}

// A structure where one of the station's towers stands is taken for that tower: within the
// datum's accuracy and 10 m of its place, which the array's spacing in the physical
// wavelength gives (90 degrees at 1 MHz, 74.95 m).
TEST(NearQuestion, TakesAStructureOnOneOfTheStationsTowersForThatTower)
{
    fcc::am_antenna_system da;
    da.call_sign = "WZZ2";
    da.facility_id = 999002;
    da.directional = true;
    da.frequency_khz = 1000.0;
    da.power_kw = 5.0;
    da.rms_theoretical_mv_m = 500.0;
    da.nad83 = {.latitude_deg = 39.0, .longitude_deg = -96.0, .transformation = "test", .accuracy_m = 11.0};
    da.towers = {tower(1, 0.0, 0.0), tower(2, 90.0, 45.0)};
    fcc::am_data am;
    am.systems = {da};
    fcc::asr_data asr;
    // The reach is 11 + 10 = 21 m. The first lies 8 m from tower 1 and the second 80 - 74.95 = 5 m
    // from tower 2. The third is 40 m and 35 m from the two, and the fourth 75 m from tower 1 and
    // about 106 m from tower 2, so neither is taken.
    asr.structures = {structure_at(da, "on tower 1", 10.0, 8.0), structure_at(da, "on tower 2", 45.0, 80.0),
        structure_at(da, "between them", 45.0, 40.0), structure_at(da, "beside tower 2", 135.0, 75.0)};
    near_request request;
    request.question = near_question::all;
    near_answer answer = answer_near(request, asr, am);
    // Keyed by registration, so the order of the rows does not matter, while a missing or an extra
    // structure still fails the comparison.
    std::map<std::string, bool> on_tower;
    for (const near_row& row : answer.rows)
        on_tower[row.structure->registration_number] = row.station_tower;
    EXPECT_EQ(on_tower, (std::map<std::string, bool>{{"on tower 1", true}, {"on tower 2", true},
                            {"between them", false}, {"beside tower 2", false}}));
}

TEST(NearQuestion, TheReachOfATowersPlaceIsTheAccuracyAtMost20MAnd10M)
{
    // 0.15 + 10 and 11 + 10 are under the cap; 100 is cut to 20 before the 10 is added, which
    // gives 30.
    EXPECT_DOUBLE_EQ(station_tower_reach_m(0.15), 10.15);
    EXPECT_DOUBLE_EQ(station_tower_reach_m(11.0), 21.0);
    EXPECT_DOUBLE_EQ(station_tower_reach_m(100.0), 30.0);
}

} // namespace

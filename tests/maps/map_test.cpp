// The GeoJSON and KML maps, read back by a strict reader of their rules (RFC 7946 and
// KML 2.2, tests/cli/map_check.py), and the geodesic circles held to GeographicLib's
// inverse problem.
#include "maps/map_circle.h"
#include "maps/map_geojson.h"
#include "maps/map_kml.h"
#include "support/binary_run.h"
#include "support/files.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Stations where the circles are plain, cross the antimeridian from either side, and
// where the larger one would go round the pole.
const map_contents contents = {
    .stations =
        {
            {.name = "WXYZ",
                .lat_deg = 40.0,
                .lon_deg = -75.0,
                .wavelength_m = 299.7,
                .properties = {{"freq_mhz", 1.0}}},
            {.name = "Suva east",
                .lat_deg = -18.1,
                .lon_deg = 179.995,
                .wavelength_m = 555.0,
                .properties = {}},
            {.name = "Suva west",
                .lat_deg = -18.1,
                .lon_deg = -179.996,
                .wavelength_m = 555.0,
                .properties = {}},
            {.name = "Pole", .lat_deg = 89.99, .lon_deg = 10.0, .wavelength_m = 555.0, .properties = {}},
        },
    .structures =
        {
            {.name = "Tall <mast> & \"guy\" \xff",
                .lat_deg = 40.001,
                .lon_deg = -75.002,
                .notice = map_notice::required,
                .properties = {{"height_wl", 0.25}, {"fcc_nd", std::string("yes")},
                    {"mom_grounded_mv_m_at_1km", nullptr}, {"ripple_db", std::nan("")},
                    {"direction_known", true}}},
            {.name = "Suva\r\nmast",
                .lat_deg = -18.09,
                .lon_deg = 179.999,
                .notice = map_notice::not_required,
                .properties = {{"height_wl", 0.06}}},
            {.name = "Refused row",
                .lat_deg = 0.0,
                .lon_deg = 0.0,
                .notice = map_notice::unknown,
                .properties = {}},
        },
};

// The features as the strict reader saw them, or a failure naming the rule broken.
json read_back(const std::string& kind, const std::string& text)
{
    // A fresh directory per call, so the two formats of one test, or tests run side by side, never
    // write to the same map file.
    std::string dir = make_temp_dir();
    std::string path = dir + "/map." + kind;
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the reader opens it. Binary mode keeps a CR LF in a name as it is.
    std::ofstream(path, std::ios::binary) << text;
    // Both paths stand in single quotes for the shell, so neither may hold a single quote itself.
    run_outcome read =
        run_command(std::string("python3 '") + KELMOVIX_MAP_CHECK + "' " + kind + " '" + path + "'");
    // The reader's output is already held in `read`, so the directory can go before the status is
    // checked, and a refused map leaves nothing behind.
    remove_dir(dir);
    // An EXPECT, since ASSERT macros need a function that returns void. After a failure the caller
    // gets an empty array: its loops run zero times and its counts fail as well, but nothing is
    // parsed from broken output.
    EXPECT_EQ(read.status, 0) << read.err;
    return read.status == 0 ? json::parse(read.out) : json::array();
}

// A number as GeoJSON holds it, or as KML's ExtendedData holds it, as text.
double number_of(const json& value)
{
    // `std::stod` throws on text that does not start with a number, which gtest reports as a
    // failure of the test.
    return value.is_string() ? std::stod(value.get<std::string>()) : value.get<double>();
}

// The parameter is the format's name. It picks the writer here, goes to the reader as its kind,
// serves as the file's extension and ends the test's name, so a new format needs all four to
// agree.
class Map : public testing::TestWithParam<std::string> {
protected:
    json read_features() const
    {
        return read_back(GetParam(), GetParam() == "geojson" ? map_geojson(contents) : map_kml(contents));
    }
};

TEST_P(Map, FollowsItsFormatsRules)
{
    json features = read_features();
    // Four stations, two circles each but for the one round the pole, three structures.
    EXPECT_EQ(features.size(), 4u + 7u + 3u);
}

TEST_P(Map, DrawsEachCircleAtItsGeodesicRadius)
{
    const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
    int circles = 0, cut = 0;
    for (const json& feature : read_features()) {
        if (feature["type"] == "Point")
            continue;
        // Points are stations and structures; what is left is a circle, one Polygon or, when cut,
        // a MultiPolygon.
        ++circles;
        const map_station* station = nullptr;
        for (const map_station& candidate : contents.stations)
            if (feature["properties"]["station"] == candidate.name)
                station = &candidate;
        // A circle is tied to its station by the name in its properties. The assertion stops the
        // test before a null station is read below.
        ASSERT_NE(station, nullptr) << feature["properties"];
        double radius_m = number_of(feature["properties"]["radius_m"]);
        // Compared exactly, so the radius must be written with enough digits to read back as the
        // same double. WXYZ gives 299.7 and 2997 m; the 555 m stations give 555 and 3000 m, as ten
        // wavelengths would be 5550.
        EXPECT_TRUE(
            radius_m == station->wavelength_m || radius_m == std::min(10 * station->wavelength_m, 3000.0));
        std::size_t points = 0;
        for (const json& polygon : feature["polygons"])
            for (const json& ring : polygon)
                for (const json& position : ring) {
                    // Positions hold longitude first, while `Inverse` takes latitude first.
                    double lon = position[0], lat = position[1];
                    // Where a cut circle meets the antimeridian its points lie on the cut.
                    if (std::abs(lon) == 180)
                        continue;
                    // Points on the cut are not counted, as they lie inside the circle and not at
                    // its radius.
                    ++points;
                    double distance_m = 0;
                    earth.Inverse(station->lat_deg, station->lon_deg, lat, lon, distance_m);
                    EXPECT_NEAR(distance_m, radius_m, 0.02) << station->name << " " << lat << "," << lon;
                }
        // Without this floor a circle with no rings, or with all its points on the cut, would pass
        // the distance check unmeasured.
        EXPECT_GE(points, 180u) << station->name;
        cut += feature["type"] == "MultiPolygon";
    }
    // Four stations with two circles each make eight, less the 3000 m one at 89.99 degrees, where
    // the pole is only about 1.1 km away.
    EXPECT_EQ(circles, 7);
    // At latitude 18.1 the 0.005 degrees from Suva east to the antimeridian are about 529 m, and
    // the 0.004 from Suva west about 423 m, so even the 555 m circles cross it.
    EXPECT_EQ(cut, 4) << "both circles of both stations at the antimeridian are cut there";
}

TEST_P(Map, StructuresCarryTheirValuesAndShowTheNotice)
{
    json features = read_features();
    const bool geojson = GetParam() == "geojson";
    // In the order of `contents.structures`, which the loop below matches by index. GeoJSON shows
    // the notice as a marker colour, KML as the name of a style.
    const std::pair<std::string, std::string> expected[] = {
        {"required", geojson ? "#d62728" : "notice-required"},
        {"not required", geojson ? "#2ca02c" : "notice-not-required"},
        {"unknown", geojson ? "#808080" : "notice-unknown"},
    };
    // Markup and a CR LF come back as they were typed, a byte that is not UTF-8 as U+FFFD.
    const char* names[] = {"Tall <mast> & \"guy\" \xef\xbf\xbd", "Suva\r\nmast", "Refused row"};
    std::vector<json> structures;
    // Structures are told from stations and circles by their notice, and are kept in the order the
    // map lists them.
    for (const json& feature : features)
        if (feature["properties"].contains("notice"))
            structures.push_back(feature);
    // Asserted, not expected, because the loop and `tall` index these three directly.
    ASSERT_EQ(structures.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const json& structure = structures[i];
        EXPECT_EQ(structure["name"], names[i]);
        EXPECT_EQ(structure["point"],
            json::array({contents.structures[i].lon_deg, contents.structures[i].lat_deg}));
        EXPECT_EQ(structure["properties"]["notice"], expected[i].first);
        EXPECT_EQ(geojson ? structure["properties"]["marker-color"] : structure["style"], expected[i].second);
    }
    const json& tall = structures[0]["properties"];
    // JSON has its own types, so numbers and booleans come back as such. NaN has no JSON form and
    // reads back as null, the same as a value that was never there.
    if (geojson) {
        EXPECT_EQ(tall["height_wl"], 0.25);
        EXPECT_EQ(tall["fcc_nd"], "yes");
        EXPECT_EQ(tall["mom_grounded_mv_m_at_1km"], nullptr);
        EXPECT_EQ(tall["ripple_db"], nullptr);
        EXPECT_EQ(tall["direction_known"], true);
    } else {
        // KML's values come back as text: null and NaN both turn into an empty string, and true
        // into "yes".
        EXPECT_EQ(tall["height_wl"], "0.25");
        EXPECT_EQ(tall["fcc_nd"], "yes");
        EXPECT_EQ(tall["mom_grounded_mv_m_at_1km"], "");
        EXPECT_EQ(tall["ripple_db"], "");
        EXPECT_EQ(tall["direction_known"], "yes");
    }
}

// The lambda makes the parameter the test's suffix, so a format's name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, Map, testing::Values("geojson", "kml"),
    [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(MapCircle, IsLeftOutWhereItWouldGoRoundAPole)
{
    // 0.01 degrees of latitude is about 1.1 km, so 3000 m reaches past the pole and 555 m does
    // not. An empty result means no circle is drawn.
    EXPECT_TRUE(map_circle(89.99, 10.0, 3000).empty());
    EXPECT_EQ(map_circle(89.99, 10.0, 555).size(), 1u);
    EXPECT_EQ(map_circle(-89.99, 10.0, 3000).size(), 0u);
}

TEST(MapCircle, IsCutAtTheAntimeridianIntoPartsOnEitherSide)
{
    // At the equator 0.01 degrees is about 1.1 km, so a 3000 m circle reaches over the
    // antimeridian.
    std::vector<map_ring> parts = map_circle(0.0, 179.99, 3000);
    ASSERT_EQ(parts.size(), 2u);
    // The part at eastern longitudes comes first. Its cut edge is written as 180 and the other
    // part's as -180, so neither ring jumps across the whole map.
    for (map_position p : parts[0])
        EXPECT_TRUE(p.lon_deg > 179 && p.lon_deg <= 180) << p.lon_deg;
    for (map_position p : parts[1])
        EXPECT_TRUE(p.lon_deg >= -180 && p.lon_deg < -179) << p.lon_deg;
}

} // namespace

namespace {

// The batch's maps from a file of its own: positions in decimal degrees and in degrees,
// minutes and seconds, a row by distance left off, a row with a fault still shown, a station
// named by its station_name cell (a control in it shown, not passed on) and one by its place.
TEST(BatchMaps, HoldTheRowsWithCoordinatesAndCountTheOthers)
{
    std::string dir = make_temp_dir();
    std::ofstream(dir + "/in.csv")
        << "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,station_"
           "lat,"
           "station_lon,lat,lon,station_name\n"
           "Mast A,1000,km,1.0,0.25,wl,,,0.5,40d00m00sN,75d00m00sW,40.001,-75.002, WXYZ-AM\u202e \n"
           "Mast B,1000,km,1.0,40,ft,,,0.5,40.0,-75.0,40:00:36N,75:00:00W,WXYZ-AM\u202e\n"
           "By distance,1000,km,1.0,0.25,wl,1,km,0.5,,,,,\n"
           "Station elsewhere,1000,km,1.5,0.25,wl,,,0.5,41.0,-75.0,41.001,-75.0,\n";
    std::string maps = "--geojson '" + dir + "/map.geojson' --kml '" + dir + "/map.kml'";
    run_outcome run = run_kelmovix("batch '" + dir + "/in.csv' --output '" + dir + "/out.csv' " + maps);
    // The status is 1, yet both maps are written and read below.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("kelmovix: 1 row without coordinates left off the map\n"), std::string::npos)
        << run.err;
    for (const char* kind : {"geojson", "kml"}) {
        SCOPED_TRACE(kind);
        json features = read_back(kind, read_file(dir + "/map." + kind));
        std::vector<std::string> structures, stations;
        for (const json& feature : features) {
            if (feature["type"] != "Point")
                continue;
            // The re-radiated field is a property of structures alone, which tells the two kinds
            // of point apart.
            bool is_structure = feature["properties"].contains("re_rad_mv_m_at_1km");
            (is_structure ? structures : stations).push_back(feature["name"]);
            // `rfind` from position 0 can match only at the start, so this picks the station that
            // has a name of its own.
            if (!is_structure && feature["name"].get<std::string>().rfind("WXYZ", 0) == 0) {
                // The cell held the control character itself; the map must hold the six characters
                // of its escape, without the spaces around Mast A's cell.
                EXPECT_EQ(feature["properties"]["station_name"], "WXYZ-AM\\u202e");
            }
            if (feature["name"] == "Mast A") {
                EXPECT_EQ(feature["point"], json::array({-75.002, 40.001}));
                EXPECT_EQ(feature["properties"]["notice"], "required");
            }
            if (feature["name"] == "Mast B") {
                // 40:00:36N is 40 + 36 / 3600 = 40.01 degrees.
                EXPECT_EQ(feature["point"], json::array({-75.0, 40.01}));
                EXPECT_EQ(feature["properties"]["notice"], "not required");
            }
        }
        EXPECT_EQ(structures, (std::vector<std::string>{"Mast A", "Mast B", "Station elsewhere"}));
        // Mast A gives the station in degrees, minutes and seconds and Mast B in decimals, so the
        // sharing has to work on the parsed positions and not on the cells' text.
        EXPECT_EQ(stations, (std::vector<std::string>{"WXYZ-AM\\u202e: station at 40,-75, 1 MHz",
                                "station at 41,-75, 1.5 MHz"}))
            << "the two rows at 40,-75 and 1 MHz share their station";
    }
    remove_dir(dir);
}

} // namespace

namespace {

TEST(BatchMaps, ABatchThatStopsLeavesTheMapsThatWereThere)
{
    std::string dir = make_temp_dir();
    // The first row is sound; the second opens a quote that never closes, and this stops the
    // batch.
    std::ofstream(dir + "/in.csv") << "field,field_at,freq_mhz,height,height_unit,efficiency,station_lat,"
                                      "station_lon,lat,lon\n"
                                      "1000,km,1.0,0.25,wl,0.5,40,-75,40.001,-75\n"
                                      "1000,km,1.0,\"0.25,wl,0.5,40,-75,40.001,-75\n";
    std::ofstream(dir + "/map.geojson") << "the user's own";
    run_outcome run = run_kelmovix(
        "batch '" + dir + "/in.csv' --geojson '" + dir + "/map.geojson' --kml '" + dir + "/map.kml'");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(read_file(dir + "/map.geojson"), "the user's own");
    // The listing also shows that no KML map and no temporary file stays behind.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"in.csv", "map.geojson"}));
    remove_dir(dir);
}

} // namespace

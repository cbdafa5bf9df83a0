/*
 * Checks which station and structure pairs are found within reach, by the rule alone or with the
 * textbook's wider distance added. Small layouts with known distances pin down the limits, the
 * borderline cases and the order; random data then compares the search with a plain loop over
 * every pair. That loop uses geodesic_between and judge_pair directly, so it shares the measuring
 * and the judging with the search but not the way candidates are picked.
 */
#include "near/pairing.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace {

const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();

// The point `km` along the geodesic that leaves the station at the given azimuth; Direct takes
// metres.
geo_point from(geo_point station, double azimuth_deg, double km)
{
    geo_point p;
    wgs84.Direct(station.lat_deg, station.lon_deg, azimuth_deg, km * 1000.0, p.lat_deg, p.lon_deg);
    return p;
}

// A non-directional and a directional station at 1 MHz with structures laid out at hand-chosen
// distances: one wavelength is 0.299792 km (0.3 km rounded), the directional limit 2.99792 km
// (3 km rounded), the datum 11 m.
struct laid_out {
    // Pairs refer to both lists by index, so the order in which the entries are laid out is part
    // of the expected results.
    std::vector<near_station> stations;
    std::vector<near_structure> structures;
};

laid_out two_stations()
{
    // The two stations are some 145 km apart, so no structure of one comes within even the
    // textbook's reach of the other. The first has a datum accuracy of 11 m and the second 0,
    // which leaves the rounding of the wavelength as the only cause of a borderline distance
    // there.
    geo_point nd{38.5, -97.75}, da{39.0, -96.2};
    return {
        .stations = {{nd, 1.0, false, 11.0}, {da, 1.0, true, 0.0}},
        .structures = {
            {from(nd, 10.0, 0.250), 60.0},  // 0: inside, tall
            {from(nd, 200.0, 0.305), 60.0}, // 1: outside by less than the datum
            {from(nd, 90.0, 0.340), 60.0},  // 2: outside
            {from(nd, 300.0, 0.100), 20.0}, // 3: inside, short
            {from(da, 45.0, 2.999), 40.0},  // 4: inside only by 300/f
            {from(da, 135.0, 1.5), 40.0},   // 5: inside
            {from(da, 225.0, 3.2), 40.0},   // 6: outside
            {from(da, 0.0, 12.0), 40.0},    // 7: within the textbook's reach only
        },
    };
}

// Keeps the order of `pairs`, so that the tests can see whether the nearest comes first.
std::vector<std::uint32_t> structures_of(const std::vector<near_pair>& pairs, std::uint32_t station)
{
    std::vector<std::uint32_t> found;
    for (const near_pair& pair : pairs)
        if (pair.station == station)
            found.push_back(pair.structure);
    return found;
}

TEST(Pairing, KeepsThePairsWithinTheRuleAndTheBorderlineNearestFirst)
{
    laid_out data = two_stations();
    std::vector<near_pair> pairs = pairs_within_reach(data.stations, data.structures, near_reach::rule);
    // By distance: 0.100, 0.250 and 0.305 km. Structure 1 is 5 m past the limit of 0.2998 km, less
    // than the 11 m of the datum, and stays; structure 2, 40 m past it, goes.
    EXPECT_EQ(structures_of(pairs, 0), (std::vector<std::uint32_t>{3, 0, 1}));
    EXPECT_EQ(structures_of(pairs, 1), (std::vector<std::uint32_t>{5, 4}));
    for (const near_pair& pair : pairs) {
        bool borderline = pair.verdict.distance_borderline || pair.verdict.height_borderline;
        EXPECT_EQ(borderline, pair.structure == 1 || pair.structure == 4) << pair.structure;
        // Being kept is a matter of distance alone: structure 3 is near enough but too short for
        // the rule to apply, and 1 and 4 are only borderline.
        EXPECT_EQ(pair.verdict.screening.applies, pair.structure == 0 || pair.structure == 5) << pair.structure;
    }
}

TEST(Pairing, TheTextbookReachAddsEveryStructureWithin16Km)
{
    laid_out data = two_stations();
    std::vector<near_pair> pairs = pairs_within_reach(data.stations, data.structures, near_reach::textbook);
    // Structure 2 joins at 0.340 km; for the other station 6 and 7 join at 3.2 and 12 km, behind
    // those the rule already kept.
    EXPECT_EQ(structures_of(pairs, 0), (std::vector<std::uint32_t>{3, 0, 1, 2}));
    EXPECT_EQ(structures_of(pairs, 1), (std::vector<std::uint32_t>{5, 4, 6, 7}));
}

TEST(Pairing, FindsAPairAcrossTheAntimeridian)
{
    std::vector<near_station> stations = {{{52.0, 179.9995}, 1.0, false, 0.0}};
    // The first is 0.001 degrees of longitude away, about 69 m at this latitude, though the plain
    // difference of the numbers is almost 360. The second has the station's sign but lies nearly
    // 69 km off.
    std::vector<near_structure> structures = {{{52.0, -179.9995}, 60.0}, {{52.0, 179.0}, 60.0}};
    std::vector<near_pair> pairs = pairs_within_reach(stations, structures, near_reach::rule);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].structure, 0u);
    EXPECT_NEAR(pairs[0].geometry.distance_km, 0.0687, 1e-3);
}

// The grid against every station measured against every structure, on clustered data
// where many pairs lie near the limits.
TEST(Pairing, FindsWhatEveryStationAgainstEveryStructureFinds)
{
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> lat(30.0, 45.0), lon(-110.0, -80.0), freq(0.54, 1.7), height(10.0, 200.0);
    // Up to 4 km spans the limits of both kinds: one wavelength is 0.18 to 0.56 km over these
    // frequencies, and ten are 1.8 to 5.6 km.
    std::uniform_real_distribution<double> azimuth(0.0, 360.0), km(0.0, 4.0);
    std::vector<near_station> stations;
    std::vector<near_structure> structures;
    for (int s = 0; s < 150; s++) {
        geo_point at{lat(random), lon(random)};
        // Every third station is directional, and the datum accuracy alternates, so the two
        // combine in all four ways.
        stations.push_back({at, freq(random), s % 3 == 0, s % 2 ? 11.0 : 0.15});
        for (int t = 0; t < 20; t++)
            structures.push_back({from(at, azimuth(random), km(random)), height(random)});
    }
    for (near_reach reach : {near_reach::rule, near_reach::textbook}) {
        std::vector<std::tuple<std::uint32_t, std::uint32_t>> expected, found;
        for (std::uint32_t s = 0; s < stations.size(); s++)
            for (std::uint32_t t = 0; t < structures.size(); t++) {
                pair_geometry g = geodesic_between(stations[s].position, structures[t].position);
                rule_verdict v = judge_pair({stations[s].freq_mhz, stations[s].directional, g.distance_km,
                    structures[t].height_m, stations[s].position_accuracy_m});
                bool textbook = reach == near_reach::textbook && g.distance_km <= 16.09343998;
                // Height plays no part unless the pair is near: a short structure within the
                // distance is expected too.
                if (v.screening.near_enough || v.distance_borderline || textbook)
                    expected.emplace_back(s, t);
            }
        for (const near_pair& pair : pairs_within_reach(stations, structures, reach))
            found.emplace_back(pair.station, pair.structure);
        // The search gives each station's pairs nearest first, while the loops above filled
        // `expected` in index order. Sorting keeps duplicates, so a pair found twice still fails.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        // Two empty lists would be equal too; more pairs than the 150 stations shows that the
        // comparison had something to compare.
        EXPECT_GT(expected.size(), stations.size());
    }
}

} // namespace

// NAD27 to NAD83 through kelmovix-datum, against published NADCON results and PROJ's cs2cs.
#include "fcc/datum.h"
#include "fcc_fixture.h"

#include <GeographicLib/Geodesic.hpp>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Length of the shortest path on the WGS84 ellipsoid. Both pairs of degrees are taken as they
// stand, whatever their datum, so for a NAD27 point and its NAD83 result this gives how far the
// numbers moved.
double metres_between(double lat1, double lon1, double lat2, double lon2)
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres);
    return metres;
}

// NADCON grid results, published: the conversion lands within the accuracy it states,
// and moves the point by the tens of metres the datums differ there.
TEST(Datum, MovesNad27PointsToWithinTheirStatedAccuracyOfPublishedNadconResults)
{
    // Both published shifts come to about 79 m. For California the longitude changes by 0.000851
    // degrees, at some 92.5 km to the degree there, and the latitude by only about 2 m.
    struct {
        const char* label;
        double lat27, lon27, lat83, lon83;
    } cases[] = {
        {"California (gis.stackexchange 326275)", 33.760268, -116.682251, 33.760288, -116.683102},
        {"30 N 117 W (Debian's proj README)", 30.0, -117.0, 30.0 + 0.407 / 3600, -(117.0 + 2.901 / 3600)},
    };
    std::vector<fcc::nad27_point> points;
    for (const auto& c : cases)
        points.push_back({c.lat27, c.lon27});
    std::vector<fcc::datum_shift> shifts = fcc::nad27_to_nad83(points);
    // Shifts are matched to points by index alone, so the counts must agree before the loop reads
    // cases[i].
    ASSERT_EQ(shifts.size(), points.size());
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        ASSERT_TRUE(shifts[i].accuracy_m);
        EXPECT_FALSE(shifts[i].transformation.empty());
        EXPECT_LE(
            metres_between(shifts[i].latitude_deg, shifts[i].longitude_deg, cases[i].lat83, cases[i].lon83),
            *shifts[i].accuracy_m);
        // Guards against an answer that leaves the point where it was: that would give 0 m here,
        // yet could pass the check above if the stated accuracy were loose enough.
        EXPECT_GT(
            metres_between(shifts[i].latitude_deg, shifts[i].longitude_deg, cases[i].lat27, cases[i].lon27),
            50);
    }
}

TEST(Datum, SaysSoWhereNoTransformationCoversAPoint)
{
    // A point in southern Africa, outside the area of these datums. It raises no error: the
    // latitude comes back as given, accuracy_m is empty, and the transformation field carries the
    // reason in place of a name.
    std::vector<fcc::datum_shift> shifts = fcc::nad27_to_nad83({{-33.9, 18.4}});
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_FALSE(shifts[0].accuracy_m);
    EXPECT_NE(shifts[0].transformation.find("no NAD27 to NAD83 transformation covers"), std::string::npos);
    EXPECT_DOUBLE_EQ(shifts[0].latitude_deg, -33.9);
}

// Stand-ins for kelmovix-datum that answer as told, so that what this program makes of a
// missing, failing or garbled answer is seen apart from PROJ.
TEST(Datum, RefusesAnAnswerItCannotTakeNamingTheProgram)
{
    fcc_fixture fixture;
    const std::vector<fcc::nad27_point> two = {{38.5, -97.7}, {39.5, -96.7}};
    // One well-formed answer line: latitude, longitude, accuracy and name, parted by tabs. Two
    // points are asked for, so the garbled cases put this line first and spoil only the second,
    // which keeps the count right and leaves the form as the only fault.
    const std::string good = "38.5\t-97.7\t11\tShift\n";
    struct {
        const char* label;
        std::string script; // the stand-in's body; none: no program there
        const char* said;
    } cases[] = {
        {"no program", "", "install kelmovix again"},
        {"a failure", "echo 'kelmovix-datum: PROJ does not know EPSG:4267' >&2; exit 2", "does not know EPSG:4267"},
        {"too few points", "printf '" + good + "'", "gave 1 points for 2"},
        {"too many points", "printf '" + good + good + good + "'", "form this program does not know"},
        {"a garbled line", "printf '" + good + "38.5 -97.7 11 Shift\n'", "form this program does not know"},
        {"a number that is none", "printf '" + good + "38.5\tx\t11\tShift\n'", "form this program does not know"},
        {"no name", "printf '" + good + "38.5\t-97.7\t11\t\n'", "form this program does not know"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string program = fixture.dir + "/kelmovix-datum-" + std::to_string(&c - cases);
        if (!c.script.empty()) {
            // write() puts the directory in front of the name itself, so it is cut off here along
            // with the slash. The file is created without execute permission, which the chmod
            // adds.
            fixture.write(program.substr(fixture.dir.size() + 1), "#!/bin/sh\n" + c.script + "\n");
            ::chmod(program.c_str(), 0755);
        }
        try {
            fcc::nad27_to_nad83(two, {.datum = program, .cache_dir = ""});
            ADD_FAILURE() << "converted";
        } catch (const fcc::datum_error& error) {
            EXPECT_NE(std::string(error.what()).find(program), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
        }
    }
}

// PROJ's search is kept in the cache and read back: the same answer, to the last digit.
TEST(Datum, AnswersTheSameFromItsCache)
{
    fcc_fixture fixture;
    // The last point is covered by no transformation, so the cache has to reproduce that outcome
    // too, with its empty accuracy.
    const std::vector<fcc::nad27_point> points = {{38.5, -97.7}, {33.76, -116.68}, {61.2, -149.9}, {-33.9, 18.4}};
    fcc::proj_programs cached;
    cached.cache_dir = fixture.dir + "/cache";
    fcc::proj_programs uncached;
    uncached.cache_dir = "";
    std::vector<fcc::datum_shift> searched = fcc::nad27_to_nad83(points, uncached);
    // The cache directory does not exist before the first pass, which has to create it and write
    // the file; the second pass finds the file there. Both are held to the answer found without a
    // cache, by exact equality of the doubles.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the cache written" : "the cache read");
        std::vector<fcc::datum_shift> shifts = fcc::nad27_to_nad83(points, cached);
        EXPECT_TRUE(std::filesystem::is_regular_file(cached.cache_dir + "/nad27-to-nad83-operations"));
        ASSERT_EQ(shifts.size(), searched.size());
        for (std::size_t i = 0; i < shifts.size(); ++i) {
            EXPECT_EQ(shifts[i].latitude_deg, searched[i].latitude_deg);
            EXPECT_EQ(shifts[i].longitude_deg, searched[i].longitude_deg);
            EXPECT_EQ(shifts[i].transformation, searched[i].transformation);
            EXPECT_EQ(shifts[i].accuracy_m, searched[i].accuracy_m);
        }
    }
}

} // namespace

namespace {

// PROJ's own choice, as cs2cs makes it point by point, is the oracle: over North America
// and its seas, every point lands where cs2cs puts it.
TEST(Datum, ChoosesAsPROJItselfDoesAcrossNorthAmerica)
{
    fcc_fixture fixture;
    std::vector<fcc::nad27_point> points;
    std::string input;
    // The grid has 37 latitudes by 58 longitudes, 2146 points. The steps 1.5 and 2.25 are exact in
    // binary and the six decimals of to_string hold every value in full, so cs2cs reads the same
    // points as are passed to nad27_to_nad83.
    for (double lat = 17.5; lat <= 72; lat += 1.5)
        for (double lon = -179.5; lon <= -50; lon += 2.25) {
            points.push_back({lat, lon});
            input += std::to_string(lat) + " " + std::to_string(lon) + "\n";
        }
    // One point west of the 180th meridian, where longitudes are positive and which the grid does
    // not reach.
    points.push_back({52.0, 175.0});
    input += "52.0 175.0\n";
    std::string input_path = fixture.write("points", input);
    // Ten decimals of a degree are about a hundredth of a millimetre, far below the 0.01 m allowed
    // further down.
    std::string command = "cs2cs -f %.10f EPSG:4267 EPSG:4269 " + input_path;
    std::FILE* cs2cs = popen(command.c_str(), "r");
    ASSERT_TRUE(cs2cs);
    std::vector<fcc::nad27_point> expected;
    double lat = 0, lon = 0, height = 0;
    // The height is read only to get past it. The loop ends at the first output that is not three
    // numbers, so a point cs2cs cannot convert shows up in the checks that follow instead of
    // shifting later points against their partners.
    while (std::fscanf(cs2cs, "%lf %lf %lf", &lat, &lon, &height) == 3)
        expected.push_back({lat, lon});
    // popen succeeds even when the shell finds no cs2cs; the exit status is what reveals that.
    ASSERT_EQ(pclose(cs2cs), 0);
    ASSERT_EQ(expected.size(), points.size());
    std::vector<fcc::datum_shift> shifts = fcc::nad27_to_nad83(points);
    int differ = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        double off = metres_between(shifts[i].latitude_deg, shifts[i].longitude_deg, expected[i].latitude_deg,
            expected[i].longitude_deg);
        // The order of the two tests matters: differ goes up only for a point more than 1 cm off.
        // All such points are counted, but only the first five are described, to keep a wholesale
        // failure readable.
        if (off > 0.01 && ++differ <= 5)
            ADD_FAILURE() << points[i].latitude_deg << ", " << points[i].longitude_deg << ": " << off
                          << " m from cs2cs by " << shifts[i].transformation;
    }
    EXPECT_EQ(differ, 0);
}

} // namespace

namespace {

// The cache goes where the XDG base directories say, and nowhere when they say nothing usable.
TEST(Datum, KeepsItsCacheWhereTheXdgDirectoriesSay)
{
    struct {
        const char* label;
        const char* xdg_cache_home; // none: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"XDG_CACHE_HOME", "/var/cache/someone", "/home/someone", "/var/cache/someone/kelmovix"},
        {"HOME's .cache", nullptr, "/home/someone", "/home/someone/.cache/kelmovix"},
        {"a relative XDG_CACHE_HOME is passed by", "cache", "/home/someone", "/home/someone/.cache/kelmovix"},
        {"neither", nullptr, nullptr, ""},
        {"a relative HOME", nullptr, "someone", ""},
    };
    // Copies the value into a string, because the pointer from getenv may no longer hold it once
    // setenv or unsetenv has run. An unset variable stays distinct from an empty one.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    std::optional<std::string> xdg = saved("XDG_CACHE_HOME"), home = saved("HOME");
    // A null value removes the variable, so what the test's own environment holds cannot leak into
    // a case.
    auto put = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        put("XDG_CACHE_HOME", c.xdg_cache_home);
        put("HOME", c.home);
        // An EXPECT and not an ASSERT: a failed ASSERT would return at once and skip the restoring
        // below, leaving later tests in this process with a changed HOME.
        EXPECT_EQ(fcc::default_datum_cache_dir(), c.expected);
    }
    put("XDG_CACHE_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

} // namespace

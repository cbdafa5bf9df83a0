// NAD27 to NAD83 through PROJ's programs, against published NADCON results.
#include "fake_proj.h"
#include "fcc/datum.h"
#include "fcc_fixture.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

namespace {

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
    ASSERT_EQ(shifts.size(), points.size());
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        ASSERT_TRUE(shifts[i].accuracy_m);
        EXPECT_FALSE(shifts[i].transformation.empty());
        EXPECT_LE(
            metres_between(shifts[i].latitude_deg, shifts[i].longitude_deg, cases[i].lat83, cases[i].lon83),
            *shifts[i].accuracy_m);
        EXPECT_GT(
            metres_between(shifts[i].latitude_deg, shifts[i].longitude_deg, cases[i].lat27, cases[i].lon27),
            50);
    }
}

TEST(Datum, SaysSoWhereNoTransformationCoversAPoint)
{
    std::vector<fcc::datum_shift> shifts = fcc::nad27_to_nad83({{-33.9, 18.4}});
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_FALSE(shifts[0].accuracy_m);
    EXPECT_NE(shifts[0].transformation.find("no NAD27 to NAD83 transformation covers"), std::string::npos);
    EXPECT_DOUBLE_EQ(shifts[0].latitude_deg, -33.9);
}

TEST(Datum, NamesTheProgramItLacks)
{
    fcc::proj_programs missing{.projinfo = "kelmovix-no-such-projinfo"};
    try {
        fcc::nad27_to_nad83({{38.5, -97.7}}, missing);
        ADD_FAILURE() << "converted";
    } catch (const fcc::datum_error& error) {
        EXPECT_NE(std::string(error.what()).find("kelmovix-no-such-projinfo"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("proj-bin"), std::string::npos) << error.what();
    }
}

} // namespace

namespace {

// The choice among transformations, with stand-ins for PROJ's programs.
TEST(Datum, TakesTheMostAccurateTransformationWhoseAreaHoldsThePointAndTheNextWhereItFails)
{
    fcc_fixture fixture;
    const fake_operation ops[] = {
        {"unknown id, Coarse shift, 11 m, Somewhere", "+proj=pipeline +shift=0.002", "20,-130,50,-60"},
        {"EPSG:1241, Fine grid, 0.15 m, CONUS", "+proj=hgridshift +grid +shift=0.001", "24,-125,50,-66"},
        {"unknown id, Across the antimeridian, 5 m, Aleutians", "+proj=pipeline +shift=0.003",
            "50,170,55,-170"},
        {"unknown id, Unrated, unknown accuracy, Anywhere", "+proj=pipeline +shift=0.004", "-90,-180,90,180"},
    };
    write_fake_proj(fixture.dir, ops);
    struct {
        const char* label;
        fcc::nad27_point point;
        double moved_by;
        const char* transformation;
        std::optional<double> accuracy_m;
    } cases[] = {
        {"inside the grid", {40, -100}, 0.001, "Fine grid", 0.15},
        {"in the grid's area, outside the grid", {25, -100}, 0.002, "Coarse shift", 11},
        {"east of the antimeridian", {52, 175}, 0.003, "Across the antimeridian", 5},
        {"west of it", {52, -175}, 0.003, "Across the antimeridian", 5},
        {"only the unrated one", {-30, 20}, 0.004, "Unrated", std::nullopt},
    };
    std::vector<fcc::nad27_point> points;
    for (const auto& c : cases)
        points.push_back(c.point);
    std::vector<fcc::datum_shift> shifts =
        fcc::nad27_to_nad83(points, {.projinfo = fixture.dir + "/projinfo", .cct = fixture.dir + "/cct"});
    ASSERT_EQ(shifts.size(), std::size(cases));
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_NEAR(shifts[i].latitude_deg, cases[i].point.latitude_deg + cases[i].moved_by, 1e-9);
        EXPECT_DOUBLE_EQ(shifts[i].longitude_deg, cases[i].point.longitude_deg);
        EXPECT_EQ(shifts[i].transformation, cases[i].transformation);
        EXPECT_EQ(shifts[i].accuracy_m, cases[i].accuracy_m);
    }
}

} // namespace

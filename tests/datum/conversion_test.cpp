// The choice among transformations, apart from PROJ's data: each operation here moves the
// latitude by its own amount, and the grid fails below 30 N, as a grid fails outside itself.
#include "datum/conversion.h"

#include <gtest/gtest.h>

namespace {

// The area is given in degrees as south, west, north, east. A west greater than the east means
// that it crosses the antimeridian.
datum_operation op(const char* name, std::optional<double> accuracy_m, double south, double west, double north,
    double east, bool offshore = false)
{
    return {name, accuracy_m, "", south, west, north, east, offshore};
}

TEST(Conversion, TakesTheMostAccurateTransformationWhoseAreaHoldsThePointAndTheNextWhereItFails)
{
    const std::vector<datum_operation> ops = {
        op("Coarse shift", 11, 20, -130, 50, -60),
        op("Fine grid", 0.15, 24, -125, 50, -66),
        op("Across the antimeridian", 5, 50, 170, 55, -170),
        op("Unrated", std::nullopt, -90, -180, 90, 180),
        op("Sea", 1, 20, -100, 30, -80, true),
        op("Smaller, as good", 11, 25, -110, 40, -100),
    };
    // Runs parallel to ops. The amounts all differ, so a moved latitude reveals which operation
    // was applied.
    const double shift_of[] = {0.002, 0.001, 0.003, 0.004, 0.005, 0.006};
    const std::size_t grid = 1;
    // At {26, -90} the grid fails and the sea operation, rated 1 m, would come next, but it is
    // passed over for the coarse one at 11 m. At {29, -105} two operations rated 11 m remain, and
    // the smaller area decides for index 5.
    struct {
        const char* label;
        geodetic_point point;
        std::optional<std::size_t> operation;
    } cases[] = {
        {"inside the grid", {40, -90}, 1},
        {"in the grid's area, outside the grid", {25, -120}, 0},
        {"a sea area over the coast keeps the land's choice", {26, -90}, 0},
        {"where the grid fails, of two as accurate the smaller area", {29, -105}, 5},
        {"east of the antimeridian", {52, 175}, 2},
        {"west of it", {52, -175}, 2},
        {"only the unrated one", {-30, 20}, 3},
    };
    std::vector<geodetic_point> points;
    for (const auto& c : cases)
        points.push_back(c.point);
    std::vector<std::size_t> applied;
    // The callback returns one result per point, in the order given; an empty one means that the
    // operation failed there.
    std::vector<moved_point> moved =
        convert_points(points, ops, [&](std::size_t i, const std::vector<geodetic_point>& some) {
            // Expected order: the first choices 1, 2 and 3, then the points the grid failed, two
            // going to 0 and one to 5.
            applied.push_back(i);
            std::vector<std::optional<geodetic_point>> result;
            for (const geodetic_point& p : some)
                if (i == grid && p.latitude_deg < 30)
                    result.emplace_back();
                else
                    result.push_back(geodetic_point{p.latitude_deg + shift_of[i], p.longitude_deg});
            return result;
        });
    ASSERT_EQ(moved.size(), std::size(cases));
    for (std::size_t i = 0; i < moved.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // This must be an ASSERT, because the next check dereferences the expected operation and
        // relies on the two being equal.
        ASSERT_EQ(moved[i].operation, cases[i].operation);
        EXPECT_DOUBLE_EQ(moved[i].position.latitude_deg, cases[i].point.latitude_deg + shift_of[*cases[i].operation]);
        EXPECT_DOUBLE_EQ(moved[i].position.longitude_deg, cases[i].point.longitude_deg);
    }
    // Each operation is applied once to all its points, and again only to those another failed.
    EXPECT_EQ(applied, (std::vector<std::size_t>{1, 2, 3, 0, 5}));
}

TEST(Conversion, LeavesAPointNoAreaHoldsWhereItIs)
{
    // The first point lies outside the area. The second lies inside, but the grid fails and
    // nothing else is left to try.
    const std::vector<datum_operation> ops = {op("Grid", 0.15, 24, -125, 50, -66)};
    std::vector<moved_point> moved = convert_points({{-33.9, 18.4}, {40, -100}}, ops,
        [](std::size_t, const std::vector<geodetic_point>& some) {
            return std::vector<std::optional<geodetic_point>>(some.size()); // the grid fails everywhere
        });
    ASSERT_EQ(moved.size(), 2u);
    // An empty operation is how a caller can tell an unmoved point from a converted one, since its
    // position is simply the input.
    for (const moved_point& point : moved)
        EXPECT_FALSE(point.operation);
    EXPECT_DOUBLE_EQ(moved[0].position.latitude_deg, -33.9);
    EXPECT_DOUBLE_EQ(moved[1].position.longitude_deg, -100);
}

} // namespace

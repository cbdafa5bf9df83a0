// The pictures' geometry: the dB radius and its floor, the rings, north up and clockwise, the axis
// of the excess plot and the sketch's scale, read back from the SVG the program draws.
#include "exhibit/azimuth_chart.h"
#include "exhibit/curve_styles.h"
#include "exhibit/polar_chart.h"
#include "exhibit/site_sketch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace {

TEST(PolarScale, DbRadiusRunsFromTheFloorAtTheCentre)
{
    // With a reference of 100 the radius is 40 + 20 log10(field / 100), held at 0 from below. A
    // field of 1 gives 40 - 40 = 0, and 0.01 would give -40 without the hold.
    polar_scale db{plot_scale::db, 100.0, 50.0};
    const struct {
        const char* label;
        double field, radius;
    } cases[] = {
        {"the reference is 0 dB, 40 out", 100.0, 40.0},
        {"ten times is +20 dB", 1000.0, 60.0},
        {"a hundredth is the floor", 1.0, 0.0},
        {"deeper than the floor stays at the centre", 0.01, 0.0},
        {"no field", 0.0, 0.0},
        {"not a number", NAN, 0.0},
        {"half is -6 dB", 50.0, 40.0 + 20.0 * std::log10(0.5)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(db.radius_of(c.field), c.radius, 1e-9) << c.label;
}

TEST(PolarScale, OuterRingIsAWholeStepAboveTheHighestLobe)
{
    // 1.5 times the reference is 20 log10(1.5) = 3.5 dB, a radius of 43.5, and the next step of
    // ten is 50. The zero in the lobe must not disturb the search for the highest value.
    std::vector<double> lobe = {1.5 * 700.0, 10.0, 0.0};
    polar_scale db = polar_scale_for(plot_scale::db, 700.0, {&lobe});
    EXPECT_DOUBLE_EQ(db.outer, 50.0) << "+3.5 dB rounds up to +10 dB";
    std::vector<std::string> labels;
    for (const polar_ring& r : db.rings())
        labels.push_back(r.label);
    // The floor of -40 dB is the centre itself and gets no ring, so the labels start at -30.
    EXPECT_EQ(labels, (std::vector<std::string>{"-30", "-20", "-10", "0 dB", "+10"}));

    std::vector<double> low = {0.5 * 700.0};
    EXPECT_DOUBLE_EQ(polar_scale_for(plot_scale::db, 700.0, {&low}).outer, 40.0) << "0 dB is always inside";

    // On a linear scale the radius is the field itself. The peak of 1432 goes up to 1500, the next
    // multiple of the 500 between rings.
    std::vector<double> linear = {1432.0};
    polar_scale mv = polar_scale_for(plot_scale::linear, 700.0, {&linear});
    EXPECT_DOUBLE_EQ(mv.outer, 1500.0);
    EXPECT_DOUBLE_EQ(mv.radius_of(700.0), 700.0);
    std::vector<double> at;
    for (const polar_ring& r : mv.rings())
        at.push_back(r.at);
    EXPECT_EQ(at, (std::vector<double>{500.0, 1000.0, 1500.0}));
}

struct circle_seen {
    double cx, cy, r;
    std::string fill;
};

std::vector<circle_seen> circles_in(const std::string& svg)
{
    std::vector<circle_seen> circles;
    // The pattern wants cx, cy, r and fill in this order directly after the tag name. A circle
    // written with its attributes in another order would be passed over without an error.
    std::regex circle(R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="([-0-9.]+)" fill="([^"]*)")re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), circle), end; it != end; ++it)
        circles.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    return circles;
}

// The mark's place from the plot's centre: east and north, in the picture's units.
std::pair<double, double> polar_mark_offset(double azimuth_deg)
{
    // A flat pattern at the reference field, so that the mark, also at 100, lies at radius 40 of
    // 50 whatever its azimuth.
    std::vector<double> round(360, 100.0);
    polar_chart chart{"t", "s", polar_scale{plot_scale::db, 100.0, 50.0}, {{"round", round, with_curve}},
        plot_mark{azimuth_deg, 100.0, {"mark"}}};
    std::vector<circle_seen> circles = circles_in(polar_chart_svg(chart));
    const circle_seen* edge = nullptr;
    const circle_seen* mark = nullptr;
    for (const circle_seen& c : circles) {
        // The largest circle is taken for the plot's edge, and its centre for the plot's centre.
        // Both pointers point into the vector, which must not change while they are in use.
        if (!edge || c.r > edge->r)
            edge = &c;
        if (c.fill == mark_fill)
            mark = &c;
    }
    EXPECT_TRUE(edge && mark);
    // A gtest ASSERT cannot be used in a function that returns a value. The NANs make the caller's
    // comparisons fail too, instead of following a null pointer.
    if (!edge || !mark)
        return {NAN, NAN};
    // SVG's y grows downwards, so north is the edge's y less the mark's, the reverse of the order
    // used for east.
    return {mark->cx - edge->cx, edge->cy - mark->cy};
}

TEST(PolarChart, PutsNorthUpAndAzimuthsClockwise)
{
    // 0 dB on a scale whose edge is +10 dB: four fifths of the 250 units out
    const double r = 0.8 * 250.0;
    const struct {
        double azimuth, east, north;
    } cases[] = {
        {0, 0, r}, {90, r, 0}, {180, 0, -r}, {270, -r, 0}, {45, r / std::sqrt(2.0), r / std::sqrt(2.0)}};
    for (const auto& c : cases) {
        auto [east, north] = polar_mark_offset(c.azimuth);
        // The tolerance leaves room for coordinates rounded in the markup: two values each off by
        // 0.005 can put their difference off by 0.01.
        EXPECT_NEAR(east, c.east, 0.02) << c.azimuth;
        EXPECT_NEAR(north, c.north, 0.02) << c.azimuth;
    }
}

TEST(AzimuthChart, AxisHoldsZeroAndEveryValueDownToTheFloor)
{
    const struct {
        const char* label;
        std::vector<double> values;
        double low, high, tick;
    } cases[] = {
        {"small excesses keep 5 dB either side", {-0.4, 2.06, -2.3}, -5, 5, 1},
        {"a high excess", {7.2, -1}, -5, 10, 2},
        {"a deep margin stops at the floor", {-60, 1}, -40, 5, 5},
        {"not a number is passed over", {NAN, -12, 0.5}, -15, 5, 2},
        {"a wide span", {-40, 30}, -40, 30, 10},
    };
    for (const auto& c : cases) {
        // Both are set by azimuth_chart_range, which has to run before the tick is asked for,
        // since the tick follows from the span: 10 dB gives 1, 15 gives 2, 45 gives 5 and 70 gives
        // 10.
        double low, high;
        azimuth_chart_range({{"c", c.values, with_curve}}, low, high);
        // Exact comparison works here because the limits are whole multiples of 5: -2.3 goes down
        // to -5 and 7.2 up to 10.
        EXPECT_EQ(low, c.low) << c.label;
        EXPECT_EQ(high, c.high) << c.label;
        EXPECT_EQ(azimuth_chart_tick_db(low, high), c.tick) << c.label;
    }
}

TEST(SvgPicture, NotANumberBreaksALineAndDrawsNothingThere)
{
    svg_picture picture(100, 100, "t");
    // The gaps at the second and fourth points leave 1 and 3 standing alone, and a run needs two
    // points to make a line. Only 5, 6 and 7 remain together.
    picture.polyline({{1, 1}, {NAN, 2}, {3, 3}, {4, INFINITY}, {5, 5}, {6, 6}, {7, 7}}, with_curve);
    picture.circle({NAN, 1}, 3, "none", with_curve);
    std::string svg = picture.markup();
    std::regex polyline(R"re(<polyline points="([^"]*)")re");
    std::vector<std::string> runs;
    for (std::sregex_iterator it(svg.begin(), svg.end(), polyline), end; it != end; ++it)
        runs.push_back((*it)[1]);
    EXPECT_EQ(runs, (std::vector<std::string>{"5.00,5.00 6.00,6.00 7.00,7.00"}))
        << "single points between the gaps draw no line";
    EXPECT_EQ(svg.find("<circle"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(SiteSketch, IsNorthUpToScale)
{
    // In these cases the bar is 1, 2 or 5 times a power of ten and no longer than a third of the
    // length: a third of 9000 is 3000, which comes down to 2000.
    EXPECT_EQ(sketch_scale_bar_m(3300.0), 1000.0);
    EXPECT_EQ(sketch_scale_bar_m(330.0), 100.0);
    EXPECT_EQ(sketch_scale_bar_m(9000.0), 2000.0);
    EXPECT_EQ(sketch_scale_bar_m(1650.0), 500.0);

    // Places are given as metres east, then metres north, of the tower at the origin. The fill
    // colours differ so that each structure can be told apart in the markup.
    site_sketch sketch{"t", "s", {{"tower", 0, 0, ""}},
        {{"north", 0, 1000, "#ff0000"}, {"east", 2000, 0, "#00ff00"}}, {{"circle", 3000, with_curve}}, {}};
    std::string svg = site_sketch_svg(sketch);
    std::regex square(
        R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="10.00" height="10.00" fill="(#[0-9a-f]+)")re");
    std::map<std::string, std::pair<double, double>> at;
    // Keyed by fill colour. Adding 5, half the side of 10, turns the square's corner into its
    // centre.
    for (std::sregex_iterator it(svg.begin(), svg.end(), square), end; it != end; ++it)
        at[(*it)[3]] = {std::stod((*it)[1]) + 5, std::stod((*it)[2]) + 5};
    std::vector<circle_seen> circles = circles_in(svg);
    ASSERT_EQ(circles.size(), 1u);
    // Checked before the lookups below, because operator[] on a map would quietly add a missing
    // colour at 0, 0.
    ASSERT_EQ(at.size(), 2u);
    const circle_seen& c = circles.front();
    // the circle of 3000 m gives the scale: the structures stand where their metres put them
    double units_per_m = c.r / 3000.0;
    EXPECT_NEAR(at["#ff0000"].first, c.cx, 0.02);
    EXPECT_NEAR(at["#ff0000"].second, c.cy - 1000 * units_per_m, 0.02) << "north is up";
    EXPECT_NEAR(at["#00ff00"].first, c.cx + 2000 * units_per_m, 0.02) << "east is right";
    EXPECT_NEAR(at["#00ff00"].second, c.cy, 0.02);
}

} // namespace

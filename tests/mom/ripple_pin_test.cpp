// The pattern ripple's worst azimuth and its size, held against the test's own pair of decks:
// the tower alone and with the structure beside it, read and compared by the test itself.
#include "mom/ripple.h"
#include "nec2c_by_hand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// A quarter-wave tower at 1 MHz (74.925 m of the chart's 299.7 m wavelength), 0.5 m in radius, driven
// with 1 V at its base over a perfect ground, in the extended kernel its thickness needs; the
// ground-level field at 1000 m every degree from phi 0. With `structure`, the card of a
// grounded quarter-wave wire 0.05 m in radius beside it.
std::string tower_deck(const std::string& structure)
{
    return "CM quarter-wave tower driven at its base\n"
           "CE\n"
           "GW 1 40 0 0 0 0 0 74.925 0.5\n" +
        structure +
        "GE 1\n"
        "GN 1\n"
        "EK\n"
        "FR 0 1 0 0 1 0\n"
        "EX 0 1 1 0 1 0\n"
        "RP 0 1 360 1000 90 0 0 1 1000\n"
        "EN\n";
}

std::string structure_card(double dist_m, double bearing_deg)
{
    char card[128];
    double x = dist_m * std::sin(bearing_deg * degree), y = dist_m * std::cos(bearing_deg * degree);
    std::snprintf(card, sizeof card, "GW 2 40 %.9g %.9g 0 %.9g %.9g 74.925 0.05\n", x, y, x, y);
    return card;
}

// The compass bearing, clockwise from north (+y), of the direction NEC calls phi (from +x
// towards +y), in [0, 360).
double bearing_of_phi(double phi_deg)
{
    double bearing = std::atan2(std::cos(phi_deg * degree), std::sin(phi_deg * degree)) / degree;
    return std::round(bearing < 0.0 ? bearing + 360.0 : bearing);
}

struct independent_ripple {
    double max_db = 0.0;
    // every bearing whose deviation is the largest, to the printed digits: the ripple is
    // mirrored about the line through the tower and the structure, so there are two
    std::set<double> worst_bearings;
};

independent_ripple ripple_of_own_decks(double dist_m, double bearing_deg)
{
    std::string alone = nec2c_output(tower_deck(""));
    std::string beside = nec2c_output(tower_deck(structure_card(dist_m, bearing_deg)));
    std::vector<printed_point> without = printed_pattern(alone), with = printed_pattern(beside);
    double power_without = printed_input_power(alone), power_with = printed_input_power(beside);
    EXPECT_EQ(without.size(), 360u);
    EXPECT_EQ(with.size(), 360u);
    EXPECT_GT(power_without, 0.0);
    EXPECT_GT(power_with, 0.0);
    // each field for 1 W into the tower
    std::vector<double> deviation;
    for (std::size_t i = 0; i < without.size() && i < with.size(); ++i)
        deviation.push_back(std::abs(20.0 * std::log10(with[i].e_theta_v_per_m / std::sqrt(power_with)) -
            20.0 * std::log10(without[i].e_theta_v_per_m / std::sqrt(power_without))));
    independent_ripple ripple;
    for (double d : deviation)
        ripple.max_db = std::max(ripple.max_db, d);
    // Five printed digits of each field and power: a thousandth of a dB or so.
    for (std::size_t i = 0; i < deviation.size(); ++i)
        if (deviation[i] > ripple.max_db - 0.003)
            ripple.worst_bearings.insert(bearing_of_phi(with[i].phi_deg));
    return ripple;
}

std::string listed(const std::set<double>& bearings)
{
    std::string text;
    for (double b : bearings)
        text += std::to_string(static_cast<int>(b)) + " ";
    return text;
}

struct pin_case {
    const char* label;
    double dist_km, bearing_deg;
};

// Two places with one worst pair of lobes (farther out many lobes come within the printed
// digits of each other), at bearings off every axis, so that a worst azimuth mirrored or
// turned by a quarter is no longer one of the pair.
TEST(RipplePin, WorstAzimuthAndDeviationAreThoseOfTheTestsOwnRuns)
{
    const pin_case cases[] = {
        {"100 m away", 0.1, 30.0},
        {"200 m away", 0.2, 200.0},
    };
    mom_options thin;
    thin.radius_m = 0.05;
    for (const pin_case& c : cases) {
        SCOPED_TRACE(c.label);
        ripple_result r =
            mom_ripple(1.0, 0.25, c.dist_km, c.bearing_deg, {.ant_wl = 0.25, .radius_m = 0.5}, thin);
        ASSERT_EQ(r.error, "");
        independent_ripple own = ripple_of_own_decks(c.dist_km * 1000.0, c.bearing_deg);
        ASSERT_LE(own.worst_bearings.size(), 2u) << listed(own.worst_bearings);
        EXPECT_NEAR(r.max_deviation_db, own.max_db, 0.003);
        EXPECT_TRUE(own.worst_bearings.count(r.worst_azimuth_deg))
            << r.worst_azimuth_deg << " is not among " << listed(own.worst_bearings);
    }
}

} // namespace

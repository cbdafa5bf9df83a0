// The tuned maximum, which the program takes from a circle through two runs' numbers, held
// against the largest field that loaded runs of the test's own deck reach.
#include "least_by_angle.h"
#include "mom/cross_check.h"
#include "nec2c_by_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A grounded wire 0.05 m in radius, `top_m` high, in 40 segments, with a lossless reactance
// on its lowest segment, in a grazing wave of 1 V/m with E vertical; the field at 1000 m.
std::string loaded_deck(double top_m, double reactance)
{
    char deck[512];
    std::snprintf(deck, sizeof deck,
        "CM grounded wire with a reactance at its base, in a grazing wave\n"
        "CE\n"
        "GW 1 40 0 0 0 0 0 %.9g 0.05\n"
        "GE 1\n"
        "GN 1\n"
        "LD 4 1 1 1 0 %.9g\n"
        "FR 0 1 0 0 1 0\n"
        "EX 1 1 1 0 90 0 0\n"
        "RP 0 1 1 1000 90 0 0 0 1000\n"
        "EN\n",
        top_m, reactance);
    return deck;
}

double loaded_field(double top_m, double reactance)
{
    std::vector<printed_point> pattern = printed_pattern(nec2c_output(loaded_deck(top_m, reactance)));
    EXPECT_EQ(pattern.size(), 1u) << "reactance " << reactance;
    return pattern.empty() ? 0.0 : pattern[0].e_theta_v_per_m;
}

// The reactance runs over the whole real line as `angle` runs from -pi/2 to pi/2, and the field
// has one maximum on it: a coarse scan finds the maximum's neighbourhood, a golden-section
// search the maximum, as the least of the field's negative.
double largest_loaded_field(double top_m)
{
    auto negative_field_at = [top_m](double angle) { return -loaded_field(top_m, 100.0 * std::tan(angle)); };
    angle_search found = least_by_angle(negative_field_at, 72, 30);
    return -std::min({found.scan_least, found.value_a, found.value_b});
}

struct pin_case {
    const char* label;
    double ant_wl;
};

TEST(TunedMaximumPin, IsTheLargestFieldOfTheWireLoadedAtItsBase)
{
    const pin_case cases[] = {
        {"a short wire", 0.1},
        {"near resonance", 0.25},
        // where the reactance that cancels the input reactance is far from the best one
        {"near anti-resonance", 0.47},
    };
    for (const pin_case& c : cases) {
        SCOPED_TRACE(c.label);
        mom_options thin;
        thin.radius_m = 0.05;
        // 1000 mV/m at 1 km seen from 1 km: 1 V/m in total at the ground, twice an incident
        // 0.5 V/m; the deck's wave is 1 V/m incident.
        mom_result r = mom_cross_check(
            {.ant_e_fld = 1000.0, .freq = 1.0, .ant_wl = c.ant_wl, .dist = 1.0, .effect = 1.0}, thin);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.segments, 40);
        ASSERT_FALSE(r.extended_kernel);
        // the chart's wavelength, from which the program's decks take the height in metres
        double wavelength_m = 299.7;
        double independent_mv_at_1km = 1000.0 * 0.5 * largest_loaded_field(c.ant_wl * wavelength_m);
        // Five printed digits on either side leave a few parts in 100000; the reactance that
        // cancels the input reactance, taken for the best one, is 0.1% low near resonance.
        EXPECT_NEAR(r.tuned.at_1km, independent_mv_at_1km, independent_mv_at_1km * 0.0002);
    }
}

} // namespace

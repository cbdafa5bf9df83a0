// The skirt's detuning reactance, which the program takes from a circle through two runs'
// numbers, held against the least field that loaded runs of the test's own deck reach.
#include "fixture.h"
#include "least_by_angle.h"
#include "mom/skirt_check.h"
#include "nec2c_by_hand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fixture's deck with `reactance` ohms in the lead from the ring to the ground.
std::string loaded_deck(double reactance)
{
    std::string deck = mom_fixture("skirt-loaded.nec");
    const std::string card = "LD 4 15 1 1 0 ";
    size_t at = deck.find(card);
    EXPECT_NE(at, std::string::npos);
    size_t end = deck.find('\n', at);
    return deck.substr(0, at + card.size()) + std::to_string(reactance) + deck.substr(end);
}

double field_with(double reactance)
{
    std::vector<printed_point> pattern = printed_pattern(nec2c_output(loaded_deck(reactance)));
    EXPECT_EQ(pattern.size(), 1u) << "reactance " << reactance;
    return pattern.empty() ? 0.0 : pattern[0].e_theta_v_per_m;
}

struct least {
    double reactance, field;
};

// A coarse scan over the whole real line (reactance 1000 tan(angle)), then a golden-section search
// round the least field.
least least_loaded_field()
{
    auto reactance_at = [](double angle) { return 1000.0 * std::tan(angle); };
    auto field_at = [&](double angle) { return field_with(reactance_at(angle)); };
    angle_search found = least_by_angle(field_at, 36, 24);
    double angle = (found.low + found.high) / 2.0;
    return {reactance_at(angle), field_at(angle)};
}

TEST(SkirtPin, DetuningReactanceIsTheLeastFieldOfTheSkirtLoadedInItsLead)
{
    mom_options tower;
    tower.radius_m = 0.3;
    // 1000 mV/m at 1 km seen from 1 km: 1 V/m at the ground, as in the deck's wave
    re_rad_inputs in{.ant_e_fld = 1000.0, .freq = 1.0, .ant_wl = 0.3, .dist = 1.0, .effect = 1.0};
    tower.skirt = skirt_request{{4, 1.3, 3.0, 60.0}, false, std::nullopt, std::nullopt};
    mom_result r = mom_cross_check(in, tower);
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.skirt);
    ASSERT_EQ(r.skirt->error, "");
    least brute = least_loaded_field();
    EXPECT_NEAR(r.skirt->reactance_ohms, brute.reactance, std::fabs(brute.reactance) * 0.02);
    // a capacitor, and the grounded field all but gone
    EXPECT_LT(r.skirt->reactance_ohms, 0.0);
    EXPECT_GT(r.skirt->capacitance_pf, 0.0);
    EXPECT_LT(r.skirt->at_1km, 0.01 * r.grounded.at_1km);
    EXPECT_TRUE(r.skirt->detunes);
    // the brute-force deck's own least field is as small
    EXPECT_LT(1000.0 * 0.5 * brute.field, 0.01 * r.grounded.at_1km);
}

} // namespace

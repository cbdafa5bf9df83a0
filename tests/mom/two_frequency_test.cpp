/*
 * Checks the search for a coil and a capacitor that together show one given reactance at one
 * frequency and another at a second. Each row of a table goes through lc_network_for, and each
 * network that comes back is turned into reactances again by lc_reactance, so the component values
 * are tested and not just the kind chosen. Rows with no kinds expect no network and a reason in
 * its place.
 */
#include "mom/two_frequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// An open base has no finite reactance; the check below tells it by std::isinf.
constexpr double open_base = std::numeric_limits<double>::infinity();

struct network_case {
    const char* label;
    station_reactance a, b;
    // In the order lc_network_for has to return them; empty where no network fits.
    std::vector<lc_kind> kinds;
    bool trap;
};

// Each network found has both reactances, computed back from its components; where none is,
// Foster's theorem is the reason.
TEST(TwoFrequencyNetwork, FitsBothReactancesOrSaysWhyNone)
{
    const network_case cases[] = {
        {"capacitive below, inductive above: series through its zero", {1.0, -100.0}, {1.5, 100.0},
            {lc_kind::series}, false},
        {"inductive below, capacitive above: a trap", {1.0, 100.0}, {1.5, -100.0}, {lc_kind::parallel}, true},
        {"the same pair given high first", {1.5, -100.0}, {1.0, 100.0}, {lc_kind::parallel}, true},
        {"both inductive and rising: either", {1.0, 100.0}, {1.5, 200.0},
            {lc_kind::series, lc_kind::parallel}, false},
        {"both capacitive and rising: either", {1.0, -200.0}, {1.5, -100.0},
            {lc_kind::series, lc_kind::parallel}, false},
        {"an open base at one: parallel resonant there", {1.0, open_base}, {1.5, -50.0}, {lc_kind::parallel},
            false},
        {"both inductive and falling: none", {1.0, 200.0}, {1.5, 100.0}, {}, false},
        {"both capacitive and falling: none", {1.0, -100.0}, {1.5, -200.0}, {}, false},
    };
    for (const network_case& c : cases) {
        SCOPED_TRACE(c.label);
        two_frequency_network found = lc_network_for(c.a, c.b);
        // An assertion that stops the test, because the loop below indexes found.networks by the
        // expected kinds.
        ASSERT_EQ(found.networks.size(), c.kinds.size());
        EXPECT_EQ(found.none.empty(), !c.kinds.empty());
        if (c.kinds.empty()) {
            EXPECT_NE(found.none.find("Foster's reactance theorem"), std::string::npos) << found.none;
        }
        for (size_t i = 0; i < c.kinds.size(); i++) {
            const lc_network& n = found.networks[i];
            EXPECT_EQ(n.kind, c.kinds[i]);
            EXPECT_GT(n.inductance_uh, 0.0);
            EXPECT_GT(n.capacitance_pf, 0.0);
            // The components are in microhenries and picofarads; the 1e6 in the divisor turns
            // hertz into megahertz.
            EXPECT_NEAR(n.resonance_mhz,
                1.0 / (2e6 * M_PI * std::sqrt(n.inductance_uh * 1e-6 * n.capacitance_pf * 1e-12)), 1e-9);
            // A parallel network is a trap when it resonates between the two frequencies: 100 ohms
            // at 1.0 MHz and -100 at 1.5 put it at sqrt(1.5) = 1.225 MHz. For 100 and 200 ohms it
            // resonates at 2.45 MHz, above both, and is none.
            EXPECT_EQ(lc_is_trap(n, c.a, c.b), c.trap);
            for (const station_reactance& s : {c.a, c.b}) {
                double x = lc_reactance(n, s.freq_mhz);
                // At its resonance a parallel network computes to a huge value of either sign, as
                // rounding falls, so only the size is tested.
                if (std::isinf(s.reactance_ohms))
                    EXPECT_GT(std::fabs(x), 1e6);
                else
                    EXPECT_NEAR(x, s.reactance_ohms, 1e-9 * std::fabs(s.reactance_ohms));
            }
        }
    }
}

} // namespace

/*
 * Checks nec_output_parse against two stored outputs, grounded.out and driven.out, which
 * mom_fixture reads. Two tests compare the parsed pattern, segment currents, input impedance and
 * power with numbers written out here. The last one spoils the grounded text in a different way
 * for each case and looks for a phrase in the resulting error.
 */
#include "fixture.h"
#include "mom/nec_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

TEST(NecOutput, GroundedRunGivesItsPatternAndEveryCurrent)
{
    nec_output out = nec_output_parse(mom_fixture("grounded.out"));
    ASSERT_EQ(out.error, "");
    ASSERT_EQ(out.pattern.size(), 1u);
    EXPECT_EQ(out.pattern[0].theta_deg, 90.0);
    EXPECT_EQ(out.pattern[0].phi_deg, 0.0);
    EXPECT_NEAR(std::abs(out.pattern[0].e_theta), 1.3245E-01, 1e-9);
    // std::arg gives an angle between -pi and pi, so a full turn is added to the -243.32 degrees:
    // -243.32 + 360 = 116.68.
    EXPECT_NEAR(
        std::arg(out.pattern[0].e_theta), -243.32 * std::numbers::pi / 180.0 + 2 * std::numbers::pi, 1e-9);
    // Stops the test on a wrong count, since the checks below index up to currents[39].
    ASSERT_EQ(out.currents.size(), 40u);
    EXPECT_EQ(out.currents[0].segment, 1);
    EXPECT_EQ(out.currents[0].tag, 1);
    EXPECT_EQ(out.currents[0].amps, std::complex<double>(-1.8195E+00, 1.1633E+00));
    EXPECT_EQ(out.currents[39].segment, 40);
    EXPECT_EQ(out.currents[39].amps, std::complex<double>(-5.4230E-02, 3.4181E-02));
    EXPECT_FALSE(out.has_input);
}

TEST(NecOutput, DrivenRunGivesItsInputImpedanceAndPower)
{
    nec_output out = nec_output_parse(mom_fixture("driven.out"));
    ASSERT_EQ(out.error, "");
    ASSERT_TRUE(out.has_input);
    EXPECT_EQ(out.input_impedance, std::complex<double>(4.0383E+01, 2.3185E+01));
    EXPECT_EQ(out.input_power_w, 9.3119E-03);
    EXPECT_EQ(out.pattern.size(), 1u);
    EXPECT_EQ(out.currents.size(), 40u);
}

// Changes the first match alone. Text without a match comes back as it was, which the ASSERT_NE in
// the loop below catches.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string cut_before(const std::string& text, const std::string& marker)
{
    return text.substr(0, text.find(marker));
}

// The fixture without its pattern section, up to the card list that follows it.
std::string without_pattern(const std::string& text)
{
    // The tail from the card list on is kept, so the text still ends like a finished run and the
    // parser must notice the missing pattern itself, not an early end.
    size_t from = text.find("---------- RADIATION PATTERNS");
    size_t to = text.find("DATA CARD No:   5 EN");
    return text.substr(0, from) + text.substr(to);
}

// error is a part of the expected message, not the whole of it.
struct broken_case {
    const char* label;
    std::function<std::string(const std::string&)> spoil;
    const char* error;
};

TEST(NecOutput, BrokenOutputsNameWhatIsWrong)
{
    // 9.99999E+307 still fits a double, so a check for finite numbers would let it through; the
    // 1e15 bound has to catch it. The garbled row ends in the letter l instead of the digit 1.
    const broken_case cases[] = {
        {"empty", [](const std::string&) { return std::string(); }, "ends early"},
        {"cut in the currents", [](const std::string& t) { return cut_before(t, "    21    1  "); },
            "ends early"},
        {"cut after the pattern", [](const std::string& t) { return cut_before(t, "TOTAL RUN TIME"); },
            "ends early"},
        {"no pattern", without_pattern, "no radiation pattern"},
        {"NaN field", [](const std::string& t) { return replaced(t, "1.3245E-01", "nan"); }, "not a number"},
        {"NaN current", [](const std::string& t) { return replaced(t, "-1.8195E+00", "-nan"); },
            "not a number"},
        {"huge field", [](const std::string& t) { return replaced(t, "1.3245E-01", "9.99999E+307"); },
            "past any meaning (over 1e15) in its radiation pattern"},
        {"huge current", [](const std::string& t) { return replaced(t, "-1.8195E+00", "-9.99999E+307"); },
            "past any meaning (over 1e15) in its currents"},
        {"garbled row", [](const std::string& t) { return replaced(t, "1.3245E-01", "1.3245E-0l"); },
            "unreadable row"},
        {"missing column", [](const std::string& t) { return replaced(t, "LINEAR  1.3245E-01", "LINEAR"); },
            "unreadable row in its radiation pattern"},
    };
    std::string good = mom_fixture("grounded.out");
    ASSERT_FALSE(good.empty());
    for (const broken_case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string spoiled = c.spoil(good);
        // A marker that no longer occurs in the fixture fails here, instead of the parser being
        // tested on unspoiled text.
        ASSERT_NE(spoiled, good);
        nec_output out = nec_output_parse(spoiled);
        EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
    }
}

} // namespace

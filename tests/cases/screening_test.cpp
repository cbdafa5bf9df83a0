// The notice screening at its thresholds, from the values as typed.
#include "cases/structure_case.h"

#include <gtest/gtest.h>

namespace {

struct screening_case {
    const char* label;
    // Kept as text so that each case passes through the same conversion as typed input. It is in
    // MHz, which is what the empty unit given for it below stands for.
    const char* freq;
    const char* height; // in degrees
    const char* distance;
    const char* distance_unit;
    // Whether the non-directional and the directional screening apply. The cases put nd within one
    // wavelength and above 60 degrees, da within 10 wavelengths or 3 km, whichever is less, and
    // above 36 degrees. A distance on its limit counts as inside; a height on its limit does not
    // count as above.
    bool nd, da;
};

// Wavelengths at the band's edges and around 999 kHz, where 10 wavelengths are exactly 3 km:
// 540 kHz 555 m, 999 kHz 300 m, 1001 kHz 299.40059... m, 1700 kHz 176.29411... m.
const screening_case screening_cases[] = {
    {"540 kHz at one wavelength, just over 60 deg", "0.54", "60.01", "555", "m", true, true},
    {"540 kHz at one wavelength, exactly 60 deg", "0.54", "60", "555", "m", false, true},
    {"540 kHz just past one wavelength", "0.54", "90", "555.01", "m", false, true},
    {"540 kHz at 3 km: the cap is under 10 wavelengths", "0.54", "36.01", "3", "km", false, true},
    {"540 kHz just past 3 km", "0.54", "90", "3.0001", "km", false, false},
    {"999 kHz at 3 km, 10 wavelengths exactly", "0.999", "36.01", "3", "km", false, true},
    {"999 kHz at 3 km, exactly 36 deg", "0.999", "36", "3", "km", false, false},
    {"999 kHz at 3 km, just under 36 deg", "0.999", "35.99", "3", "km", false, false},
    {"1001 kHz at 3 km: past 10 wavelengths", "1.001", "90", "3", "km", false, false},
    {"1001 kHz just inside 10 wavelengths", "1.001", "90", "2994.0059", "m", false, true},
    {"1001 kHz just inside one wavelength", "1.001", "60.01", "299.4005", "m", true, true},
    {"1001 kHz just past one wavelength", "1.001", "60.01", "299.4006", "m", false, true},
    {"1700 kHz at one wavelength, just under 60 deg", "1.7", "59.99", "176.2941", "m", false, true},
    {"1700 kHz just past 10 wavelengths", "1.7", "90", "1762.95", "m", false, false},
    {"1700 kHz at 10 wavelengths", "1.7", "90", "1762.941", "m", false, true},
    {"far beyond ten miles and off the chart", "1.0", "400", "50", "mi", false, false},
    {"short and close", "1.0", "10", "30", "m", false, false},
};

// The wavelength is 299.7 m divided by the MHz, not the speed of light to more digits: that would
// give 555.17 m at 540 kHz, and the case at 555.01 m would fall inside. The tightest case is
// 299.4006 m at 1001 kHz, only 0.6 micrometres past the wavelength of 299.4005994 m, so an
// allowance for rounding in the comparison must stay below that.
TEST(Screening, ThresholdsOfDistanceAndHeight)
{
    for (const screening_case& c : screening_cases) {
        SCOPED_TRACE(c.label);
        typed_structure typed;
        typed.freq = {c.freq, "", "freq", c.freq};
        typed.height = {c.height, "deg", "height", c.height};
        typed.distance = {c.distance, c.distance_unit, "distance", c.distance};
        structure_result r = assess_structure(typed);
        // No station kind is set, so both screenings must answer, even for 400 degrees at 50
        // miles. The assertion guards the dereferences below and ends the whole loop if it fails.
        ASSERT_TRUE(r.fcc_nd && r.fcc_da);
        EXPECT_EQ(r.fcc_nd->applies, c.nd);
        EXPECT_EQ(r.fcc_da->applies, c.da);
        EXPECT_FALSE(r.re_rad_1km) << "the field and the efficiency are missing";
    }
}

struct typed_bound_case {
    const char* label;
    const char* freq;
    const char* height;
    // Varies here, unlike in the table above: deg, m or wl, where one wl is 360 degrees.
    const char* height_unit;
    const char* distance;
    const char* distance_unit;
    bool nd, da;
};

// At 1 MHz one wavelength is 299.7 m and 60 degrees 49.95 m: a bound typed in any unit is
// on the bound, whatever the last digit of its conversion.
const typed_bound_case typed_bound_cases[] = {
    {"one wavelength in km", "1.0", "61", "deg", "0.2997", "km", true, true},
    {"one wavelength in m", "1.0", "61", "deg", "299.7", "m", true, true},
    {"just past one wavelength in km", "1.0", "61", "deg", "0.29971", "km", false, true},
    {"10 wavelengths in km", "1.0", "37", "deg", "2.997", "km", false, true},
    {"10 wavelengths in m", "1.0", "37", "deg", "2997", "m", false, true},
    {"3 km in m at 999 kHz", "0.999", "37", "deg", "3000", "m", false, true},
    {"60 deg in m", "1.0", "49.95", "m", "100", "m", false, true},
    {"just over 60 deg in m", "1.0", "49.951", "m", "100", "m", true, true},
    {"36 deg in m", "1.0", "29.97", "m", "100", "m", false, false},
    {"36 deg in wl", "1.0", "0.1", "wl", "100", "m", false, false},
    {"just over 36 deg in wl", "1.0", "0.10001", "wl", "100", "m", false, true},
};

// Converting 0.2997 km to metres or 49.95 m to degrees may miss the bound by a last bit, and a
// bare comparison would then flip the answer. The near misses keep the allowance small: 49.951 m
// is 60.0012 degrees and 0.10001 wl is 36.0036, and both must count as above.
TEST(Screening, BoundsTypedInAnyUnitAreOnTheBound)
{
    for (const typed_bound_case& c : typed_bound_cases) {
        SCOPED_TRACE(c.label);
        typed_structure typed;
        typed.freq = {c.freq, "", "freq", c.freq};
        typed.height = {c.height, c.height_unit, "height", c.height};
        typed.distance = {c.distance, c.distance_unit, "distance", c.distance};
        structure_result r = assess_structure(typed);
        ASSERT_TRUE(r.fcc_nd && r.fcc_da);
        EXPECT_EQ(r.fcc_nd->applies, c.nd);
        EXPECT_EQ(r.fcc_da->applies, c.da);
    }
}

// A quarter wavelength is 90 degrees and 200 m is less than 299.7 m, so either screening would
// apply. An empty result therefore means that the screening was not asked for, which differs from
// one that ran and does not apply.
TEST(Screening, AStationKindScreensOnlyItself)
{
    typed_structure typed;
    typed.freq = {"1.0", "", "freq", ""};
    typed.height = {"0.25", "wl", "height", ""};
    typed.distance = {"200", "m", "distance", ""};
    typed.station = station_kind::non_directional;
    structure_result r = assess_structure(typed);
    ASSERT_TRUE(r.fcc_nd);
    EXPECT_TRUE(r.fcc_nd->applies);
    EXPECT_FALSE(r.fcc_da);
    // Only the kind changes; the second assessment must not keep the first one's non-directional
    // answer.
    typed.station = station_kind::directional;
    r = assess_structure(typed);
    EXPECT_FALSE(r.fcc_nd);
    ASSERT_TRUE(r.fcc_da);
    // Ten wavelengths of 299.7 m are 2.997 km, under the 3 km cap, so the wavelength sets the
    // limit. It comes from a calculation and is allowed a few last bits, while the 36 degrees are
    // compared exactly.
    EXPECT_DOUBLE_EQ(r.fcc_da->distance_limit_km, 2.997);
    EXPECT_EQ(r.fcc_da->height_limit_deg, 36.0);
}

} // namespace

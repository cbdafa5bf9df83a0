#include "model/standard_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Two equal towers a quarter-wave apart on a north line, the north one leading by 90 degrees:
// a cardioid with its null due north and its lobe due south.
const std::vector<array_element> cardioid = {
    {1.0, 0.0, 0.0, 0.0, array_ref::origin},
    {1.0, 90.0, 90.0, 0.0, array_ref::origin},
};

// Three towers in a line towards 45 degrees, a quarter-wave apart, the middle one twice as strong;
// the third is placed from the second, as FCC data lists it.
const std::vector<array_element> three_in_line = {
    {1.0, 0.0, 0.0, 0.0, array_ref::origin},
    {2.0, 0.0, 90.0, 45.0, array_ref::origin},
    {1.0, 0.0, 90.0, 45.0, array_ref::previous},
};

double at(const std::vector<double>& fields, double azimuth_deg, double step_deg = 1.0)
{
    return fields[static_cast<size_t>(std::lround(azimuth_deg / step_deg))];
}

TEST(StandardPattern, CardioidMatchesHandValues)
{
    // unit RMS^2 = 1 + 1 + 2 cos(-90 deg) J0(pi/2) = 2, so k = 1000 / sqrt 2; E_rss = k sqrt 2 = 1000,
    // Q = max(0.025 x 1000, 10 sqrt 5) = 25
    standard_pattern p = standard_pattern_compute({cardioid, 1000.0, 5.0, {}});
    ASSERT_EQ(p.error, "");
    EXPECT_NEAR(p.k, 707.106781, 1e-6);
    EXPECT_NEAR(p.e_rss, 1000.0, 1e-9);
    EXPECT_NEAR(p.q, 25.0, 1e-12);
    ASSERT_EQ(p.e_th.size(), 360u);
    // north: 1 + exp(j(90 + 90)) = 0; east: |1 + j| = sqrt 2; south: 1 + exp(j0) = 2
    EXPECT_NEAR(at(p.e_th, 0), 0.0, 1e-9);
    EXPECT_NEAR(at(p.e_th, 90), 1000.0, 1e-9);
    EXPECT_NEAR(at(p.e_th, 180), 1414.213562, 1e-6);
    // 1.05 sqrt(E_th^2 + 25^2)
    EXPECT_NEAR(at(p.e_std, 0), 26.25, 1e-9);
    EXPECT_NEAR(at(p.e_std, 180), 1485.156242, 1e-6);
    EXPECT_NEAR(p.rms_th, 1000.0, 1e-6);
    // E_std^2 = 1.05^2 (E_th^2 + Q^2), so its RMS is 1.05 sqrt(1000^2 + 25^2)
    EXPECT_NEAR(p.rms_std, 1050.328074, 1e-6);
    EXPECT_EQ(p.e_aug, p.e_std);
}

TEST(StandardPattern, QTakesTheLargerOfItsTwoTermsWithOneKilowattTheLeast)
{
    struct {
        const char* label;
        double rms, power_kw, q;
    } cases[] = {
        {"the RSS term: 0.025 x 1000", 1000.0, 5.0, 25.0},
        {"the power term: 10 sqrt 10", 1000.0, 10.0, 31.6227766},
        {"below 1 kW the power is taken as 1", 100.0, 0.25, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(standard_pattern_compute({cardioid, c.rms, c.power_kw, {}}).q, c.q, 1e-7);
    }
}

// A licence's own Q replaces the formula's, smaller or larger, and enters E_std as the formula's does.
TEST(StandardPattern, TakesAGivenQInPlaceOfTheFormulas)
{
    struct {
        double q, std_north, std_south, rms_std;
    } cases[] = {
        // 1.05 sqrt(E_th^2 + Q^2) with E_th 0 north and 1414.213562 south; the RMS 1.05 sqrt(1000^2 + Q^2)
        {12.0, 12.6, 1484.9776968, 1050.0755973},
        {60.0, 63.0, 1486.2600715, 1051.8883021},
        {0.0, 0.0, 1484.9242405, 1050.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        pattern_inputs in{cardioid, 1000.0, 5.0, {}};
        in.q_mv_m = c.q;
        standard_pattern p = standard_pattern_compute(in);
        ASSERT_EQ(p.error, "");
        EXPECT_TRUE(p.q_given);
        EXPECT_DOUBLE_EQ(p.q, c.q);
        EXPECT_NEAR(at(p.e_std, 0), c.std_north, 1e-6);
        EXPECT_NEAR(at(p.e_std, 180), c.std_south, 1e-6);
        EXPECT_NEAR(p.rms_std, c.rms_std, 1e-6);
    }
    EXPECT_FALSE(standard_pattern_compute({cardioid, 1000.0, 5.0, {}}).q_given);
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        pattern_inputs in{cardioid, 1000.0, 5.0, {}};
        in.q_mv_m = bad;
        EXPECT_NE(standard_pattern_compute(in).error.find("mV/m at 1 km"), std::string::npos);
    }
}

TEST(StandardPattern, ThreeTowersWithPreviousReferencesMatchHandValues)
{
    std::vector<array_position> placed = array_positions(three_in_line);
    EXPECT_NEAR(placed[2].east_deg, 180.0 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(placed[2].north_deg, 180.0 * std::sqrt(0.5), 1e-9);

    // unit RMS^2 = 1 + 4 + 1 + 2 (2 J0(pi/2) + 2 J0(pi/2) + J0(pi)), J0(pi/2) = 0.4720012,
    // J0(pi) = -0.3042422: 9.1675254
    EXPECT_NEAR(unit_pattern_rms(three_in_line), 3.02779216, 1e-8);
    standard_pattern p = standard_pattern_compute({three_in_line, 500.0, 1.0, {}, 5.0});
    ASSERT_EQ(p.error, "");
    double k = 500.0 / 3.02779216;
    EXPECT_NEAR(p.k, k, 1e-5);
    ASSERT_EQ(p.e_th.size(), 72u);
    // broadside all add: 4; end-fire 1 + 2j - 1: 2; north, 63.64 and 127.28 degrees along the line
    // towards it: |1 + 2 exp(j63.64) + exp(j127.28)| = 2.8880317
    EXPECT_NEAR(at(p.e_th, 135, 5.0), 4.0 * k, 1e-4);
    EXPECT_NEAR(at(p.e_th, 45, 5.0), 2.0 * k, 1e-4);
    EXPECT_NEAR(at(p.e_th, 0, 5.0), 2.88803168 * k, 1e-4);
    EXPECT_NEAR(at(p.e_th, 200, 5.0), 2.29328137 * k, 1e-4);
    EXPECT_NEAR(p.rms_th, 500.0, 1e-6);
}

TEST(StandardPattern, AugmentationsRaiseTheirSpansInOrderOfAzimuth)
{
    // Given out of order: the one at 20 degrees takes the first one's rise at 20 as part of the
    // pattern so far. The first adds A1 = 100^2 - 26.25^2 with weight cos^2(180 x d / 60).
    std::vector<augmentation> augmentations = {{20.0, 40.0, 120.0}, {0.0, 60.0, 100.0}};
    standard_pattern p = standard_pattern_compute({cardioid, 1000.0, 5.0, augmentations});
    ASSERT_EQ(p.error, "");
    struct {
        double azimuth, standard, augmented;
    } cases[] = {
        {0.0, 26.25, 100.0},
        {15.0, 47.62239383, 111.44632669},
        {20.0, 75.04811938, 120.0},
        {30.0, 158.15427341, 168.02617920},
        {35.0, 211.83934795, 214.05380668},
        {40.0, 272.58631640, 272.58631640},
        {345.0, 47.62239383, 83.20673737},
        {180.0, 1485.15624178, 1485.15624178},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.azimuth);
        EXPECT_NEAR(at(p.e_std, c.azimuth), c.standard, 1e-6);
        EXPECT_NEAR(at(p.e_aug, c.azimuth), c.augmented, 1e-6);
    }
    EXPECT_GT(p.rms_aug, p.rms_std);
}

TEST(StandardPattern, RefusesAnAugmentationBelowThePattern)
{
    standard_pattern p = standard_pattern_compute({cardioid, 1000.0, 5.0, {{180.0, 20.0, 1000.0}}});
    EXPECT_NE(p.error.find("augmentation at 180 degrees asks for 1000 mV/m, below the pattern's 1485.16"),
        std::string::npos)
        << p.error;
}

TEST(StandardPattern, RefusesAnArrayWithNoRms)
{
    // two equal towers at one place in opposite phase cancel everywhere
    std::vector<array_element> cancelling = {
        {1.0, 0.0, 0.0, 0.0, array_ref::origin}, {1.0, 180.0, 0.0, 0.0, array_ref::origin}};
    EXPECT_NE(standard_pattern_compute({cancelling, 1000.0, 1.0, {}}).error, "");
}

} // namespace

namespace {

// A plain quarter-wave tower at the origin and a top-loaded one (120 + 20 degrees) 90 degrees away
// towards 30 degrees, at 0.8 of its field and 110 degrees ahead.
const std::vector<array_element> unequal_pair = {
    {1.0, 0.0, 0.0, 0.0, array_ref::origin, {tower_kind::plain, 90.0}},
    {0.8, 110.0, 90.0, 30.0, array_ref::origin, {tower_kind::top_loaded, 120.0, 20.0}},
};

TEST(StandardPatternAboveTheHorizon, MatchesTheRulesFormulasAtEachElevation)
{
    // from the rule's E_th and E_std with mpmath: k from the RMS by integrating the horizontal plane,
    // Q = max(0.025 g E_rss, 10 g sqrt P), g the plain tower's f, the shorter of the two
    standard_pattern p =
        standard_pattern_compute({unequal_pair, 500.0, 5.0, {}, 1.0, {0.0, 15.0, 30.0, 45.0}});
    ASSERT_EQ(p.error, "");
    EXPECT_NEAR(p.k / 425.36546416228922, 1.0, 1e-12);
    ASSERT_EQ(p.cuts.size(), 4u);
    struct {
        size_t cut;
        double azimuth, e_th, e_std;
    } cases[] = {
        {0, 0.0, 100.07177312107636, 107.66652986232439},
        {0, 200.0, 752.55099999116305, 790.52728660397213},
        {1, 0.0, 95.302486413112761, 102.52786476681348},
        {1, 90.0, 186.65766241281868, 197.25802968239366},
        {2, 90.0, 185.10103493231071, 195.29922792767588},
        {2, 200.0, 573.5810890655417, 602.5651669913456},
        {3, 0.0, 110.16317280467075, 116.60709612416265},
        {3, 200.0, 403.9481200958821, 424.40167914311108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << p.cuts[c.cut].elevation_deg << " deg up at " << c.azimuth);
        EXPECT_NEAR(at(p.cuts[c.cut].e_th, c.azimuth) / c.e_th, 1.0, 1e-9);
        EXPECT_NEAR(at(p.cuts[c.cut].e_std, c.azimuth) / c.e_std, 1.0, 1e-9);
    }
    // the horizon's cut is the horizontal plane's own figures
    EXPECT_EQ(p.cuts[0].e_std, p.e_std);
}

TEST(StandardPatternAboveTheHorizon, AugmentationsScaleWithTheShortestTowersFactor)
{
    // E_aug^2 = E_std^2 + g^2 A cos^2(180 D / S), A taken at the horizon: 100^2 - 26.25^2
    std::vector<array_element> shaped = cardioid;
    for (array_element& e : shaped)
        e.shape = {tower_kind::plain, 90.0};
    standard_pattern p = standard_pattern_compute({shaped, 1000.0, 5.0, {{0.0, 60.0, 100.0}}, 1.0, {30.0}});
    ASSERT_EQ(p.error, "");
    EXPECT_NEAR(at(p.cuts[0].e_aug, 0.0) / 151.26954242144505, 1.0, 1e-9);
    EXPECT_NEAR(at(p.cuts[0].e_aug, 15.0) / 166.32887475318588, 1.0, 1e-9);
    EXPECT_NEAR(at(p.cuts[0].e_std, 15.0) / 156.72156438514663, 1.0, 1e-9);
}

TEST(StandardPatternAboveTheHorizon, AShortestTowerAboveAHalfWaveHasQLiftedOffItsNulls)
{
    std::vector<array_element> tall = cardioid;
    for (array_element& e : tall)
        e.shape = {tower_kind::plain, 200.0};
    // sqrt(f^2 + 0.0625) / 1.030776, f = 0.45602685776755831
    EXPECT_NEAR(q_vertical_factor(tall, 30.0), 0.50453072735621508, 1e-12);
    tall[1].shape.height_deg = 150.0;
    EXPECT_NEAR(q_vertical_factor(tall, 30.0), vertical_factor({tower_kind::plain, 150.0}, 30.0), 1e-15);
}

TEST(StandardPatternKFromPower, PutsTheNominalPowerIntoTheHemisphereWithOneOhmAtEachLoop)
{
    struct {
        const char* label;
        std::vector<array_element> elements;
        double power_kw, k;
    } cases[] = {
        // 60 sqrt(P / (15 Cin(2 pi) + 1)): the quarter wave's 36.6 ohms and the rule's 1 ohm
        {"a quarter-wave tower", {{1.0, 0.0, 0.0, 0.0, array_ref::origin, {tower_kind::plain, 90.0}}}, 1.0,
            309.57130983747134},
        // its 1 ohm at the base, where the current is sin 60 of the loop's
        {"a 60 degree tower", {{1.0, 0.0, 0.0, 0.0, array_ref::origin, {tower_kind::plain, 60.0}}}, 1.0,
            294.49605646576066},
        // the hemisphere integrated over azimuth and elevation with mpmath, no Bessel terms
        {"the unequal pair", unequal_pair, 5.0, 612.78531016420854},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        standard_pattern p = standard_pattern_compute({c.elements, 0.0, c.power_kw, {}});
        ASSERT_EQ(p.error, "");
        EXPECT_TRUE(p.k_from_power);
        EXPECT_NEAR(p.k / c.k, 1.0, 1e-9);
    }
}

TEST(StandardPatternKFromPower, RefusesTowersWithoutAShape)
{
    standard_pattern p = standard_pattern_compute({cardioid, 0.0, 5.0, {}});
    EXPECT_NE(p.error.find("tower 1: a tower needs a height"), std::string::npos) << p.error;
    EXPECT_NE(standard_pattern_compute({cardioid, 1000.0, 5.0, {}, 1.0, {10.0}}).error, "");
    EXPECT_EQ(standard_pattern_compute({cardioid, 1000.0, 5.0, {}, 1.0, {0.0}}).error, "");
}

} // namespace

namespace {

TEST(PatternCircle, RiseAndFallAreBothDistancesFromTheRmsCircle)
{
    struct {
        const char* label;
        std::vector<double> fields;
        double above_db, below_db;
    } cases[] = {
        // RMS sqrt(7 / 4): 2 rises 3.590 dB above it, 1 falls 2.430 dB below
        {"a bump", {1, 1, 1, 2}, 20.0 * std::log10(2.0 / std::sqrt(1.75)),
            20.0 * std::log10(std::sqrt(1.75))},
        {"a circle", {3, 3, 3}, 0.0, 0.0},
        {"a null falls without bound", {0, 1, 1, 1}, 20.0 * std::log10(1.0 / std::sqrt(0.75)), INFINITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        circle_deviation d = pattern_circle_deviation(c.fields);
        EXPECT_NEAR(d.above_db, c.above_db, 1e-12);
        if (std::isinf(c.below_db))
            EXPECT_TRUE(std::isinf(d.below_db) && d.below_db > 0.0);
        else
            EXPECT_NEAR(d.below_db, c.below_db, 1e-12);
    }
}

} // namespace

#include "model/estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double km_per_mile = 1.609344;
// Filled by position: station field first, then the height in wavelengths third, the distance
// fourth and the efficiency last.
const re_rad_inputs worked = {1000.0, 1.0, 0.25, 1.0, 0.5};

// The two estimate cells as the screen formats them: at 1 mile, then at 1 km.
std::string cells(const re_rad_working& w)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%9.2f|%9.2f", w.re_rad / km_per_mile, w.re_rad);
    return buf;
}

// The curve is a plain function pointer and cannot capture, so the height it was asked for is
// passed back through this global.
double asked_height;
double recording_curve(double ant_wl)
{
    asked_height = ant_wl;
    // The chart's own value at 0.25 wavelength, so the result stays that of the worked example.
    return 305.7;
}

double doubled_curve(double)
{
    return 2 * 305.7;
}

double negative_curve(double)
{
    return -305.7;
}

TEST(ReRadEstimate, WorkedExampleGivesEveryWorkingValue)
{
    // The figures can be followed by hand: 0.0026525824 x 22400.527 = 59.419243, and
    // sqrt(59.419243 x 0.5 / 1000) x 305.7 = 37.2588.
    re_rad_working w = re_rad_estimate(worked);
    EXPECT_EQ(w.eo_half, 221.39745408);
    EXPECT_DOUBLE_EQ(w.incident_fld, 1.0);
    EXPECT_NEAR(w.pwr_density, 0.0026525824, 5e-11);
    EXPECT_DOUBLE_EQ(w.wl, 299.7);
    EXPECT_NEAR(w.half_area, 11749.316, 5e-4);
    EXPECT_EQ(w.rad_e_fld, 305.7);
    EXPECT_NEAR(w.gain, 1.9065387, 5e-8);
    EXPECT_NEAR(w.re_rad_area, 22400.527, 5e-4);
    EXPECT_NEAR(w.pwr_asorb, 59.419243, 5e-7);
    EXPECT_NEAR(w.re_rad, 37.258812, 5e-7);
    EXPECT_EQ(cells(w), "    23.15|    37.26");
}

TEST(ReRadEstimate, PassesTheHeightToTheCurve)
{
    re_rad_inputs in = worked;
    in.ant_wl = 0.3137;
    re_rad_working w = re_rad_estimate(in, recording_curve);
    EXPECT_EQ(asked_height, 0.3137);
    // Unchanged although the height is not 0.25: the height acts through the curve's value.
    EXPECT_NEAR(w.re_rad, 37.258812, 5e-7);
}

// Each change of input scales the worked example's 37.258812 mV/m at 1 km by a known factor.
TEST(ReRadEstimate, ScalesWithFieldDistanceEfficiencyAndCurve)
{
    struct scaling {
        const char* why;
        re_rad_inputs in;
        double (*curve)(double);
        double factor;
    };
    // The result follows the square root of the efficiency, so 0.125, a quarter of 0.5, halves it.
    // The curve's field counts twice, once without its sign: doubling it gives four times,
    // negating it gives -1.
    const scaling cases[] = {
        {"twice the station field", {2000.0, 1.0, 0.25, 1.0, 0.5}, chart_field, 2.0},
        {"twice the distance", {1000.0, 1.0, 0.25, 2.0, 0.5}, chart_field, 0.5},
        {"four times the efficiency", {1000.0, 1.0, 0.25, 1.0, 0.125}, chart_field, 0.5},
        {"twice the curve's field", worked, doubled_curve, 4.0},
        {"negative curve keeps its sign", worked, negative_curve, -1.0},
    };
    double base = re_rad_estimate(worked).re_rad;
    for (const scaling& c : cases) {
        double expected = c.factor * base;
        // `fabs` keeps the tolerance positive for the negative curve.
        EXPECT_NEAR(re_rad_estimate(c.in, c.curve).re_rad, expected, 1e-12 * std::fabs(expected)) << c.why;
    }
}

TEST(ReRadEstimate, CellsForTheListedInputs)
{
    struct listed {
        const char* why;
        re_rad_inputs in;
        const char* expected;
    };
    const listed cases[] = {
        {"worked example", worked, "    23.15|    37.26"},
        {"full efficiency", {1000.0, 1.0, 0.25, 1.0, 1.0}, "    32.74|    52.69"},
        {"largest admitted inputs at 0.55", {10000.0, 0.54, 0.55, 0.03, 0.9999}, " 35734.57| 57509.22"},
        {"smallest admitted inputs", {1.0, 1.7, 0.05, 16.09343998, 0.1}, "     0.00|     0.00"},
    };
    for (const listed& c : cases)
        EXPECT_EQ(cells(re_rad_estimate(c.in)), c.expected) << c.why;
}

TEST(ReRadEstimate, PositiveAtEveryHeight)
{
    re_rad_inputs in = worked;
    // Counting in whole numbers reaches both ends of the chart, 0.05 and 0.625, without drift.
    for (int n = 500; n <= 6250; n++) {
        in.ant_wl = n / 10000.0;
        EXPECT_GT(re_rad_estimate(in).re_rad, 0.0) << "ant_wl " << in.ant_wl;
    }
}

} // namespace

#include "model/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The chart as printed, with its misprint 466.5 at 0.55 wavelength.
const double printed_chart[2][24] = {
    {0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25, 0.275, 0.3, 0.325, 0.35, 0.375, 0.4, 0.425, 0.45,
        0.475, 0.5, 0.525, 0.55, 0.575, 0.6, 0.625},
    {217.0, 249.0, 266.0, 275.0, 282.0, 288.0, 293.8, 299.8, 305.7, 311.5, 317.0, 322.8, 329.6, 335.9, 342.1,
        345.0, 358.4, 368.2, 380.0, 392.2, 466.5, 421.0, 435.8, 440.8},
};

std::string two_decimals(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The span k of the table that holds x: h[k] <= x <= h[k + 1].
int span_of(const double table[2][24], double x)
{
    int k = 0;
    while (k < 22 && table[0][k + 1] <= x)
        k++;
    return k;
}

// Walks the table from its first to its last height in steps of `step` wavelength and reports the first
// reading that leaves the bracket of its two points, or moves against the table's direction in its span,
// or jumps further than three times the span's secant slope allows (the bound of a monotone cubic).
std::string first_fault(const double table[2][24], double step)
{
    const double* h = table[0];
    const double* f = table[1];
    int steps = static_cast<int>(std::lround((h[23] - h[0]) / step));
    double before = chart_interpolate(table, h[0]);
    for (int n = 1; n <= steps; n++) {
        double x = h[0] + n * step;
        double x_before = h[0] + (n - 1) * step;
        double y = chart_interpolate(table, x);
        int k = span_of(table, x);
        double lo = std::min(f[k], f[k + 1]);
        double hi = std::max(f[k], f[k + 1]);
        double slack = 1e-9 * std::max(std::fabs(lo), std::fabs(hi));
        char where[64];
        std::snprintf(where, sizeof where, " at %.5f: %.6f", x, y);
        if (y < lo - slack || y > hi + slack)
            return std::string("leaves its bracket") + where;
        double rise = y - before;
        before = y;
        if (span_of(table, x_before) != k)
            continue;
        double secant = (f[k + 1] - f[k]) / (h[k + 1] - h[k]);
        if (rise * secant < 0.0 && std::fabs(rise) > slack)
            return std::string("runs against the table") + where;
        if (std::fabs(rise) > 3.0 * std::fabs(secant) * step + slack)
            return std::string("jumps") + where;
    }
    return "";
}

// The effective field at 1 km for 1 kW of a lossless vertical radiator of `wl` wavelengths
// over perfect ground, with a sinusoidal current: the theory the chart was drawn from.
double thin_wire_field(double wl)
{
    const double pi = std::acos(-1.0);
    const double g = 2.0 * pi * wl;
    const int slices = 2000;
    // The far field's shape over the hemisphere, per unit of current at its maximum.
    double pattern = 0.0;
    for (int i = 0; i < slices; i++) {
        double theta = (i + 0.5) * (pi / 2.0) / slices;
        double f = (std::cos(g * std::cos(theta)) - std::cos(g)) / std::sin(theta);
        pattern += f * f * std::sin(theta);
    }
    pattern *= (pi / 2.0) / slices;
    double radiation_ohms = 2.0 * pi * 3600.0 * pattern / (120.0 * pi);
    double volts_at_1km = 60.0 * (1.0 - std::cos(g)) / 1000.0;
    return 1000.0 * volts_at_1km * std::sqrt(1000.0 / radiation_ohms);
}

TEST(ChartField, StaysWithinOnePointSixPercentOfTheoryAbove035)
{
    ASSERT_EQ(two_decimals(thin_wire_field(0.55)), "407.19") << "the theory that rules out 466.5";
    double worst = 0.0;
    double worst_at = 0.0;
    for (int n = 0; n <= 550; n++) {
        double wl = 0.35 + n * 0.0005;
        double off = std::fabs(chart_field(wl) / thin_wire_field(wl) - 1.0);
        if (off > worst) {
            worst = off;
            worst_at = wl;
        }
    }
    EXPECT_LE(worst, 0.016) << "at " << worst_at << " wavelength";
}

TEST(ChartTable, DiffersFromPrintedChartOnlyAtTheMisprint)
{
    for (int row = 0; row < 2; row++)
        for (int k = 0; k < 24; k++) {
            if (row == 1 && k == 20)
                continue;
            EXPECT_EQ(fig8_array[row][k], printed_chart[row][k]) << "row " << row << " k " << k;
        }
    EXPECT_EQ(fig8_array[1][20], 406.5);
}

TEST(ChartField, ChartHeightsReturnTheirOwnValue)
{
    for (int k = 0; k < 24; k++)
        EXPECT_EQ(chart_field(fig8_array[0][k]), fig8_array[1][k]) << "k " << k;
}

TEST(ChartField, ReadsBetweenChartPoints)
{
    struct reading {
        const char* why;
        double x;
        const char* expected;
    };
    const reading cases[] = {
        {"halfway in the steep first spans", 0.0625, "235.16"},
        {"low on the chart", 0.11, "270.11"},
        {"where the old reading had a pole", 0.4281, "345.87"},
        {"in the span that steepens", 0.43, "346.64"},
        {"where the old reading went below zero", 0.5494, "406.15"},
        {"halfway beside the mended point", 0.5625, "413.72"},
        {"in the flattening last spans", 0.61, "438.63"},
    };
    for (const reading& c : cases)
        EXPECT_EQ(two_decimals(chart_field(c.x)), c.expected) << c.why << ", x " << c.x;
}

TEST(ChartField, RisesSmoothlyOverTheWholeChart)
{
    EXPECT_EQ(first_fault(fig8_array, 0.00001), "");
}

// The printed misprint makes the table turn at 0.55; the reading peaks there and never overshoots.
TEST(ChartInterpolate, FollowsATableThatTurnsWithoutOvershoot)
{
    EXPECT_EQ(first_fault(printed_chart, 0.0001), "");
    EXPECT_EQ(chart_interpolate(printed_chart, 0.55), 466.5);
}

// Tables whose ends bend back: the end slope must be flattened or limited, else the reading overshoots.
TEST(ChartInterpolate, EndSlopesKeepTheEndSpansInsideTheirBrackets)
{
    struct end_case {
        const char* why;
        double first[3];
    };
    const end_case cases[] = {
        {"second span far steeper than the first: end slope flattened", {0.0, 1.0, 11.0}},
        {"table turns at its second point: end slope limited", {0.0, 1.0, -10.0}},
        {"falling first span before a steep rise", {1.0, 0.0, 10.0}},
    };
    for (const end_case& c : cases) {
        // Built at the low end and mirrored onto the high end, the rest of the table level with the third
        // point.
        double low[2][24];
        double high[2][24];
        for (int k = 0; k < 24; k++) {
            low[0][k] = high[0][k] = fig8_array[0][k];
            low[1][k] = k < 3 ? c.first[k] : c.first[2];
            high[1][23 - k] = low[1][k];
        }
        EXPECT_EQ(first_fault(low, 0.0001), "") << c.why << ", low end";
        EXPECT_EQ(first_fault(high, 0.0001), "") << c.why << ", high end";
    }
}

} // namespace

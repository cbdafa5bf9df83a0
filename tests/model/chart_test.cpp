#include "model/chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The chart as printed, with its misprint 466.5 at 0.55 wavelength.
const double printed_chart[2][24] = {
    {0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25, 0.275, 0.3, 0.325,
     0.35, 0.375, 0.4, 0.425, 0.45, 0.475, 0.5, 0.525, 0.55, 0.575, 0.6, 0.625},
    {217.0, 249.0, 266.0, 275.0, 282.0, 288.0, 293.8, 299.8, 305.7, 311.5, 317.0, 322.8,
     329.6, 335.9, 342.1, 345.0, 358.4, 368.2, 380.0, 392.2, 466.5, 421.0, 435.8, 440.8},
};

std::string two_decimals(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

struct reading {
    const char* why;
    double x;
    const char* expected;
};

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

TEST(ChartInterpolate, TableHeightsReturnTheirValueUnchanged)
{
    for (int k = 0; k < 24; k++)
        EXPECT_EQ(chart_interpolate(printed_chart, printed_chart[0][k]), printed_chart[1][k]) << "k " << k;
}

// Without the guard, on the printed chart, the algorithm gives these readings, poles included.
TEST(ChartInterpolate, ReproducesReadingsOfThePrintedChart)
{
    const reading cases[] = {
        {"halfway tie starts at the lower point", 0.0625, "226.92"},
        {"halfway tie starts at the lower point", 0.5625, "415.81"},
        {"stops at level 14", 0.11, "269.97"},
        {"stops at level 9", 0.26, "308.04"},
        {"stops at level 5", 0.51, "385.39"},
        {"stops at level 8", 0.61, "442.10"},
        {"dips below the first point", 0.053, "203.60"},
        {"starts at 0.6, stops at level 8", 0.6124, "443.64"},
        {"starts at 0.625, runs all 23 levels", 0.6125, "420.15"},
        {"near the top", 0.62, "436.85"},
        {"just below the first pole", 0.428, "171.51"},
        {"at the first pole", 0.4281, "1001.96"},
        {"at the second pole, negative", 0.5494, "-22979.17"},
        {"just past the second pole", 0.5495, "770.27"},
    };
    for (const reading& c : cases)
        EXPECT_EQ(two_decimals(chart_interpolate(printed_chart, c.x)), c.expected) << c.why << ", x " << c.x;
}

TEST(ChartField, ReadsTheMendedChartWithinItsBrackets)
{
    const reading cases[] = {
        {"early stop, inside bracket", 0.11, "269.97"},
        {"early stop, inside bracket", 0.26, "308.04"},
        {"early stop, inside bracket", 0.51, "385.39"},
        {"halfway tie, mended table", 0.0625, "233.10"},
        {"halfway tie beside the mended point", 0.5625, "413.71"},
        {"overshoot replaced by straight line", 0.61, "437.80"},
        {"old pole replaced by straight line", 0.4281, "346.66"},
    };
    for (const reading& c : cases)
        EXPECT_EQ(two_decimals(chart_field(c.x)), c.expected) << c.why << ", x " << c.x;
}

TEST(ChartField, TableHeightsIncludingTheEndsAreExact)
{
    EXPECT_EQ(chart_field(0.05), 217.0);
    EXPECT_EQ(chart_field(0.25), 305.7);
    EXPECT_EQ(chart_field(0.55), 406.5);
    EXPECT_EQ(chart_field(0.625), 440.8);
}

TEST(ChartField, EveryReadingStaysBetweenItsTwoChartPoints)
{
    const double* h = fig8_array[0];
    const double* f = fig8_array[1];
    for (int n = 500; n <= 6250; n++) {
        double x = n / 10000.0;
        int k = 0;
        while (k < 22 && h[k + 1] <= x)
            k++;
        double lo = f[k] < f[k + 1] ? f[k] : f[k + 1];
        double hi = f[k] < f[k + 1] ? f[k + 1] : f[k];
        double y = chart_field(x);
        EXPECT_GE(y, lo) << "x " << x;
        EXPECT_LE(y, hi) << "x " << x;
    }
}

}

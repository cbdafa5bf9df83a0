// The checks' own chart and estimate, held to the readings published for the curve
// and to the worked example, so that a fault in them cannot pass the program's.
#include "support/reference_model.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string two_decimals(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

TEST(ReferenceModel, ChartReadsThePublishedValues)
{
    struct reading {
        double wl;
        const char* field;
    };
    const reading readings[] = {
        {0.05, "217.00"},
        {0.0625, "235.16"},
        {0.11, "270.11"},
        {0.25, "305.70"},
        {0.4281, "345.87"},
        {0.43, "346.64"},
        {0.55, "406.50"},
        {0.5494, "406.15"},
        {0.5625, "413.72"},
        {0.61, "438.63"},
        {0.625, "440.80"},
    };
    for (const reading& r : readings)
        EXPECT_EQ(two_decimals(reference_chart(r.wl)), r.field) << r.wl;
}

TEST(ReferenceModel, ChartRisesWithoutJumpsOverTheWholeSpan)
{
    double before = reference_chart(0.05);
    for (int step = 1; step <= 5750; ++step) {
        double now = reference_chart(0.05 + step * 0.0001);
        ASSERT_GE(now, before) << 0.05 + step * 0.0001;
        ASSERT_LT(now - before, 0.2) << 0.05 + step * 0.0001;
        before = now;
    }
}

TEST(ReferenceModel, EstimateOfTheWorkedExample)
{
    struct example {
        double efficiency;
        const char* at_1_km;
    };
    for (example e : {example{0.5, "37.26"}, example{1.0, "52.69"}})
        EXPECT_EQ(two_decimals(reference_re_rad(1000.0, 1.0, 0.25, 1.0, e.efficiency)), e.at_1_km);
}

} // namespace

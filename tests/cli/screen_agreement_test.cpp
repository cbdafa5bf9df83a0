// One table of structures typed on the calculation screen (scripted keys) and given to
// the command line: both must show the same numbers.
#include "cases/structure_case.h"
#include "reports/report.h"
#include "station/units.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct shared_case {
    const char* label;
    const char* field;
    const char* field_at; // km or mi
    const char* freq;
    const char* height;
    const char* height_unit; // wl, ft, m or deg
    const char* distance;
    const char* distance_unit; // mi, ft, km or m
    const char* efficiency;
    const char* screen_estimate; // the two estimate cells, "mi|km"; "" where not checked by hand
};

const shared_case shared_cases[] = {
    {"worked example", "1000", "km", "1.0", "0.25", "wl", "1", "km", "0.5", "    23.15|    37.26"},
    {"worked example, highest efficiency", "1000", "km", "1.0", "0.25", "wl", "1", "km", "0.9999",
        "    32.74|    52.69"},
    {"largest inputs at 0.55 wl", "10000", "km", "0.54", "0.55", "wl", "0.03", "km", "0.9999",
        " 35734.57| 57509.22"},
    {"smallest inputs", "1", "km", "1.7", "0.05", "wl", "16.0934", "km", "0.1", "     0.00|     0.00"},
    {"field at a mile, feet both ways", "621.37", "mi", "1.0", "100", "ft", "1000", "ft", "0.7", ""},
    {"metres both ways", "2500", "km", "1.2", "40", "m", "800", "m", "0.3", ""},
    {"degrees and miles", "5000", "km", "1.6", "90", "deg", "9.99", "mi", "0.9", ""},
    // The screen shows the degrees it works out from the wavelengths, not the degrees typed.
    {"degrees that round the other way", "1000", "km", "1.0", "191.395", "deg", "1", "km", "0.5", ""},
    {"1000 ft at 0.54 MHz", "4000", "mi", "0.54", "1000", "ft", "2.5", "mi", "0.25", ""},
    {"between chart points", "1500", "km", "0.8", "0.4281", "wl", "0.5", "km", "0.6", ""},
};

std::string unit_key(const std::string& unit)
{
    if (unit == "km")
        return "K";
    if (unit == "mi")
        return "I";
    if (unit == "wl")
        return "W";
    if (unit == "ft")
        return "F";
    if (unit == "deg")
        return "D";
    return "M";
}

// The keys a user types for the case, ending back at the main menu.
std::string screen_keys(const shared_case& c)
{
    std::string field_key = std::string(c.field_at) == "mi" ? "M" : "K";
    return "AE" + field_key + c.field + enter + "F" + c.freq + enter + enter + "SH" +
        unit_key(c.height_unit) + c.height + enter + "D" + unit_key(c.distance_unit) + c.distance + enter +
        "E" + c.efficiency + enter + enter;
}

typed_structure typed_case(const shared_case& c)
{
    typed_structure typed;
    typed.field = {c.field, c.field_at, "field", ""};
    typed.freq = {c.freq, "", "freq", ""};
    typed.height = {c.height, c.height_unit, "height", ""};
    typed.distance = {c.distance, c.distance_unit, "distance", ""};
    typed.efficiency = {c.efficiency, "", "efficiency", ""};
    return typed;
}

std::string formatted(const char* format, double a, double b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

class ScreenAgreement : public testing::TestWithParam<shared_case> { };

TEST_P(ScreenAgreement, TheCommandLineShowsTheScreensNumbers)
{
    const shared_case& c = GetParam();
    run_program(screen_keys(c));
    std::string screen_estimate = text_at(56, 14, 9) + "|" + text_at(69, 14, 9);
    ASSERT_NE(screen_estimate, std::string(9, ' ') + "|" + std::string(9, ' ')) << screen_picture();

    structure_result r = assess_structure(typed_case(c));
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    ASSERT_TRUE(r.re_rad_1km);
    EXPECT_EQ(formatted("%9.2f|%9.2f", *r.re_rad_1mi, *r.re_rad_1km), screen_estimate);
    if (*c.screen_estimate) {
        EXPECT_EQ(screen_estimate, c.screen_estimate);
    }

    EXPECT_EQ(formatted("%10.2f|%10.2f", field_mile_from_km(*r.field_1km), *r.field_1km),
        text_at(3, 14, 10) + "|" + text_at(16, 14, 10));
    // Feet may take seven characters, one past their cell, as the screen draws them.
    std::string feet = formatted("%6.2f", *r.height_ft, 0.0);
    EXPECT_EQ(formatted("%6.3f|", *r.height_wl, 0.0) + feet,
        text_at(3, 22, 6) + "|" + text_at(12, 22, static_cast<int>(feet.size())));
    EXPECT_EQ(
        formatted("%6.2f|%6.2f", *r.height_m, *r.height_deg), text_at(21, 22, 6) + "|" + text_at(30, 22, 6));
    double miles = miles_from_km(*r.dist_km);
    EXPECT_EQ(formatted("%5.2f/%-7.1f", miles, ft_from_miles(miles)), text_at(39, 22, 13));
    EXPECT_EQ(formatted("%5.2f/%-7.1f", *r.dist_km, m_from_km(*r.dist_km)), text_at(55, 22, 13));

    // The report prints the estimate with the screen's own cells.
    std::string report = estimate_report(r);
    EXPECT_NE(report.find(text_at(56, 14, 9) + " mV/m at 1 mi"), std::string::npos) << report;
    EXPECT_NE(report.find(text_at(69, 14, 9) + " mV/m at 1 km"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenAgreement, testing::ValuesIn(shared_cases),
    [](const testing::TestParamInfo<shared_case>& info) {
        std::string name;
        for (const char* p = info.param.label; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace

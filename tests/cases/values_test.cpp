// Typed values: numbers, units, ranges and the messages that refuse them.
#include "cases/structure_case.h"
#include "formats/number_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks the reading and shortest printing of decimal numbers, then how assess_structure converts
// typed values or refuses them. The assess_structure tests begin with worked_example(), whose
// values are in range, change one field or a few, and look at the held values, the errors and
// whether an estimate came out, so an error comes from what the test changed. The tables pick the
// field through a pointer to member, and each row starts from a fresh copy.
struct decimal_case {
    const char* text;
    bool read;
    double value;
};

TEST(ReadDecimal, TakesOnlyAWholeFiniteDecimalNumber)
{
    // The refused rows include texts strtod would take in whole or in part: a leading blank, nan,
    // inf, hexadecimal, the 1.5 of 1.5x. 1e400 is past the largest double, about 1.8e308, and must
    // not become infinity. The 0 in a refused row is a filler that is not compared.
    const decimal_case cases[] = {
        {"1", true, 1.0},
        {"0.25", true, 0.25},
        {".5", true, 0.5},
        {"-2", true, -2.0},
        {"+3", true, 3.0},
        {"1e3", true, 1000.0},
        {"2.5E-1", true, 0.25},
        {"", false, 0},
        {"abc", false, 0},
        {"1,5", false, 0},
        {"1.5x", false, 0},
        {" 1", false, 0},
        {"nan", false, 0},
        {"-nan", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"infinity", false, 0},
        {"0x10", false, 0},
        {"1e400", false, 0},
        {"+-1", false, 0},
        {"1e", false, 0},
        {"-", false, 0},
    };
    for (const decimal_case& c : cases) {
        // -99 is in no row, so a reader that returns true without storing a value fails.
        double value = -99.0;
        EXPECT_EQ(read_decimal(c.text, &value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ShortestText, ReadsBackAsTheSameDouble)
{
    // 1/3 needs 16 digits to come back unchanged, and 5e-324 is the smallest double above zero,
    // where a reader that takes underflow for an error would fail.
    const double values[] = {0.1, 1.0 / 3.0, 37.25881162263451, 1e-300, 16.09343998, 299.7, 5e-324};
    for (double value : values) {
        double back = 0.0;
        std::string text = shortest_text(value);
        ASSERT_TRUE(read_decimal(text, &back)) << text;
        EXPECT_EQ(back, value) << text;
    }
    // The round trip alone would also pass with 0.10000000000000001, so these two lines hold the
    // text to the fewest digits, and 1000 to no exponent or trailing point.
    EXPECT_EQ(shortest_text(0.1), "0.1");
    EXPECT_EQ(shortest_text(1000.0), "1000");
}

// The worked example, every value in range, as a CSV row would give it.
typed_structure worked_example()
{
    // The four texts are the number, the unit, the name of the option or column, and the value as
    // typed; messages quote the last two. Direction and coordinates stay empty, which is no error.
    typed_structure typed;
    typed.field = {"1000", "km", "--field", "1000@1km"};
    typed.freq = {"1.0", "", "--freq", "1.0"};
    typed.height = {"0.25", "wl", "--height", "0.25wl"};
    typed.distance = {"1", "km", "--distance", "1km"};
    typed.efficiency = {"0.5", "", "--efficiency", "0.5"};
    return typed;
}

struct unit_case {
    const char* label;
    typed_value typed_structure::*member;
    const char* number;
    const char* unit;
    double expected; // the held value: field_1km, height_wl or dist_km
};

TEST(Units, EveryUnitConvertsAsTheScreenDoes)
{
    // One foot counts as 0.30481 m and the wavelength at the example's 1 MHz is 299.7 m, so 100 ft
    // is 30.481 / 299.7 wavelengths; 0.3048 would fail both foot rows. Field strength falls with
    // distance, so 1000 mV/m at a mile is 1000 * 1.609344 at 1 km. Degrees divide by 360: 90 gives
    // 0.25.
    const unit_case cases[] = {
        {"field at 1 km", &typed_structure::field, "1000", "km", 1000.0},
        {"field at 1 mi", &typed_structure::field, "1000", "mi", 1609.344},
        {"height in wl", &typed_structure::height, "0.3", "wl", 0.3},
        {"height in ft", &typed_structure::height, "100", "ft", 30.481 / 299.7},
        {"height in m", &typed_structure::height, "149.85", "m", 0.5},
        {"height in deg", &typed_structure::height, "90", "deg", 0.25},
        {"distance in mi", &typed_structure::distance, "2", "mi", 3.218688},
        {"distance in ft", &typed_structure::distance, "1000", "ft", 0.30481},
        {"distance in km", &typed_structure::distance, "3.5", "km", 3.5},
        {"distance in m", &typed_structure::distance, "30", "m", 0.03},
    };
    for (const unit_case& c : cases) {
        SCOPED_TRACE(c.label);
        typed_structure typed = worked_example();
        (typed.*c.member).number = c.number;
        (typed.*c.member).unit = c.unit;
        structure_result r = assess_structure(typed);
        // Must stop the test here: the optionals are dereferenced below and may be empty after an
        // error. errors[0] is evaluated only when the check fails, so an empty list is not
        // indexed.
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        double held = c.member == &typed_structure::field ? *r.field_1km
            : c.member == &typed_structure::height        ? *r.height_wl
                                                          : *r.dist_km;
        EXPECT_DOUBLE_EQ(held, c.expected);
        EXPECT_TRUE(r.re_rad_1km);
    }
}

struct refusal_case {
    const char* label;
    typed_value typed_structure::*member;
    typed_value typed;
    const char* message;
    bool screened; // the screening is still given
};

TEST(Refusals, NameTheValueTheRangeAndTheUnitTyped)
{
    // Bounds are shown in the typed unit, rounded inward: 1 mV/m at 1 km is 0.6213711 at a mile
    // and shows as 0.621372, while 10000 is 6213.7119 and shows as 6213.71. Bounds in feet depend
    // on the frequency, so that message adds it. The screening survives a height or distance that
    // is merely out of range, but not one that is zero, negative or unreadable.
    const refusal_case cases[] = {
        {"distance of 10 miles", &typed_structure::distance, {"10", "mi", "--distance", "10mi"},
            "--distance 10mi is out of range: 0.0186412 to 9.99999 mi (30 m to 16.0934 km)", true},
        {"distance under 30 m", &typed_structure::distance, {"29.99", "m", "--distance", "29.99m"},
            "--distance 29.99m is out of range: 30 to 16093.4 m (30 m to 16.0934 km)", true},
        {"distance unit unknown", &typed_structure::distance, {"10", "yd", "--distance", "10yd"},
            "--distance 10yd has an unknown unit: give mi, ft, km or m", false},
        {"distance without unit", &typed_structure::distance, {"10", "", "--distance", "10"},
            "--distance 10 has no unit: give mi, ft, km or m", false},
        {"distance without number", &typed_structure::distance, {"", "km", "--distance", "km"},
            "--distance km has no number", false},
        {"distance zero", &typed_structure::distance, {"0", "km", "--distance", "0km"},
            "--distance 0km is not positive", false},
        {"height infinite, read as a unit", &typed_structure::height, typed_with_unit("--height", "inf"),
            "--height inf has no number", false},
        {"height of letters only", &typed_structure::height, typed_with_unit("--height", "tall"),
            "--height tall has no number", false},
        {"height hexadecimal", &typed_structure::height, {"0x1", "wl", "--height", "0x1wl"},
            "--height 0x1wl is not a number", false},
        {"height above the chart", &typed_structure::height, {"0.7", "wl", "--height", "0.7wl"},
            "--height 0.7wl is out of range: 0.05 to 0.625 wl", true},
        {"height in feet below the chart", &typed_structure::height, {"40", "ft", "--height", "40ft"},
            "--height 40ft is out of range: 49.1618 to 614.522 ft at 1 MHz (0.05 to 0.625 wl)", true},
        {"height in degrees above the chart", &typed_structure::height,
            {"225.01", "deg", "--height", "225.01deg"},
            "--height 225.01deg is out of range: 18 to 225 deg (0.05 to 0.625 wl)", true},
        {"negative height", &typed_structure::height, {"-90", "ft", "--height", "-90ft"},
            "--height -90ft is not positive", false},
        {"field at a mile under 1 at 1 km", &typed_structure::field, {"0.62", "mi", "--field", "0.62@1mi"},
            "--field 0.62@1mi is out of range: 0.621372 to 6213.71 mV/m at 1 mi (1 to 10000 mV/m at 1 km)",
            true},
        {"field infinite", &typed_structure::field, {"inf", "km", "--field", "inf@1km"},
            "--field inf@1km is not a number", true},
        {"frequency above the band", &typed_structure::freq, {"1.71", "", "--freq", "1.71"},
            "--freq 1.71 is out of range: 0.54 to 1.7 MHz", false},
        {"frequency nan", &typed_structure::freq, {"nan", "", "--freq", "nan"}, "--freq nan is not a number",
            false},
        {"efficiency of 1", &typed_structure::efficiency, {"1", "", "--efficiency", "1"},
            "--efficiency 1 is out of range: 0.1 to 0.9999", true},
        {"efficiency missing", &typed_structure::efficiency, {"", "", "efficiency", ""},
            "efficiency is missing", true},
        {"direction over 360", &typed_structure::direction, {"360.5", "", "--direction", "360.5"},
            "--direction 360.5 is out of range: 0 to 360 degrees", true},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.label);
        typed_structure typed = worked_example();
        typed.*c.member = c.typed;
        structure_result r = assess_structure(typed);
        // Comparing the whole list also proves that one fault gives one message.
        EXPECT_EQ(r.errors, std::vector<std::string>{c.message});
        // A refused direction is let off, as the estimate may stand without one; another refused
        // value must leave re_rad_1km empty.
        EXPECT_FALSE(r.re_rad_1km && c.member != &typed_structure::direction)
            << "no estimate from a refused value";
        EXPECT_EQ(r.fcc_nd.has_value(), c.screened);
        EXPECT_EQ(r.fcc_da.has_value(), c.screened);
    }
}

TEST(Refusals, BoundsThemselvesAreAccepted)
{
    // Both ends of a range are inclusive; 225 degrees is 225 / 360 = 0.625 wavelengths, the upper
    // end. The example's height is in wavelengths, so moving the frequency does not push it out of
    // range.
    const std::pair<typed_value typed_structure::*, typed_value> bounds[] = {
        {&typed_structure::freq, {"0.54", "", "", ""}},
        {&typed_structure::freq, {"1.7", "", "", ""}},
        {&typed_structure::height, {"0.05", "wl", "", ""}},
        {&typed_structure::height, {"225", "deg", "", ""}},
        {&typed_structure::distance, {"30", "m", "", ""}},
        {&typed_structure::distance, {"16.0934", "km", "", ""}},
        {&typed_structure::efficiency, {"0.9999", "", "", ""}},
        {&typed_structure::field, {"10000", "km", "", ""}},
        {&typed_structure::direction, {"360", "", "", ""}},
    };
    for (const auto& [member, value] : bounds) {
        typed_structure typed = worked_example();
        typed.*member = value;
        structure_result r = assess_structure(typed);
        EXPECT_TRUE(r.errors.empty()) << value.number << value.unit << ": " << r.errors[0];
        EXPECT_TRUE(r.re_rad_1km) << value.number << value.unit;
    }
}

TEST(Refusals, DistanceAndCoordinatesTogetherAreRefused)
{
    typed_structure typed = worked_example();
    typed.station_lat = {"40", "", "station_lat", "40"};
    typed.station_lon = {"-75", "", "station_lon", "-75"};
    typed.lat = {"40.005", "", "lat", "40.005"};
    typed.lon = {"-75", "", "lon", "-75"};
    structure_result r = assess_structure(typed);
    EXPECT_EQ(r.errors,
        std::vector<std::string>{"--distance 1km and lat 40.005: give a distance or coordinates, not both"});
    EXPECT_FALSE(r.dist_km);
}

TEST(Coordinates, OutsideTheGlobeAreRefused)
{
    typed_structure typed = worked_example();
    typed.distance = {};
    // Both halves of a pair carry the whole typed text, so the message quotes the pair and then
    // says which half is wrong. One half of each pair is good, hence two messages, station first.
    typed.station_lat = {"90.5", "", "--station-at", "90.5,10"};
    typed.station_lon = {"10", "", "--station-at", "90.5,10"};
    typed.lat = {"40", "", "--site", "40,-180.5"};
    typed.lon = {"-180.5", "", "--site", "40,-180.5"};
    structure_result r = assess_structure(typed);
    // The extra parentheses keep the macro from splitting its arguments at the commas in the
    // braces.
    EXPECT_EQ(r.errors,
        (std::vector<std::string>{
            "--station-at 90.5,10: latitude 90.5 is out of range: -90 to 90 degrees",
            "--site 40,-180.5: longitude -180.5 is out of range: -180 to 180 degrees",
        }));
    EXPECT_FALSE(r.dist_km);
}

TEST(Coordinates, GiveTheDistanceAndDirectionOfTheEstimate)
{
    typed_structure typed = worked_example();
    typed.distance = {};
    typed.station_lat = {"40", "", "station_lat", "40"};
    typed.station_lon = {"-75", "", "station_lon", "-75"};
    typed.lat = {"40", "", "lat", "40"};
    typed.lon = {"-74.99", "", "lon", "-74.99"};
    structure_result r = assess_structure(typed);
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    // A degree of longitude shrinks with the cosine of the latitude: about 1.113 km * 0.766 for
    // 0.01 degree. A sphere of 6371 km radius would give 0.8518 and miss the tolerance.
    EXPECT_NEAR(*r.dist_km, 0.8536, 0.001) << "0.01 degree of longitude at 40 degrees north";
    // The shortest path to a point due east starts slightly north of 90 degrees, here by some
    // 0.003, so exact equality would fail.
    EXPECT_NEAR(*r.direction, 90.0, 0.01);
    EXPECT_TRUE(r.re_rad_1km);

    typed.lat = {"40", "", "lat", "40"};
    typed.lon = {"-75", "", "lon", "-75"};
    r = assess_structure(typed);
    EXPECT_EQ(r.errors, std::vector<std::string>{"lat 40 is where the station is: the distance is 0"});
}

} // namespace

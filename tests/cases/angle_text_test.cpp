// Latitudes and longitudes in decimal degrees and in degrees, minutes and seconds, with
// the legal and illegal forms of GeographicLib's DMS documentation among the cases.
#include "cases/angle_text.h"

#include <gtest/gtest.h>

namespace {

struct angle_case {
    // Becomes part of the test's name, where googletest takes letters, digits and underscores
    // only, and each label must be unique within its suite.
    const char* label;
    const char* text;
    // Decides which hemisphere letters may appear: N and S for a latitude, E and W for a
    // longitude. South and west come out negative.
    angle_axis axis;
    double degrees;
};

class AngleRead : public testing::TestWithParam<angle_case> { };

// A refusal ends the test at the assertion and prints the reader's reason, so the zero that
// degrees starts with is not compared as if it had been read.
TEST_P(AngleRead, GivesTheDegrees)
{
    double degrees = 0;
    std::string why;
    ASSERT_TRUE(read_angle(GetParam().text, GetParam().axis, &degrees, &why)) << why;
    // The tolerance is for angles summed from parts, since 30 / 60.0 and 15 / 3600.0 need not add
    // up to the same last bit in the reader and in the table. Plain decimals are held to exact
    // equality in a test of their own.
    EXPECT_NEAR(degrees, GetParam().degrees, 1e-12);
}

constexpr angle_axis lat = angle_axis::latitude;
constexpr angle_axis lon = angle_axis::longitude;

// 20d30'40.5" is 20 + 30/60 + 40.5/3600 = 20.51125. A last part without a mark takes the next
// smaller unit, so 4d0.15 is 0.15 minutes, or 0.0025 degrees, past 4. An s means seconds after an
// m part but south after a quote mark or a lone number. N with a minus sign is still negative. The
// literals are split after \x escapes because such an escape takes in the hex digits that follow:
// \xb0 joined to 30 would be one escape too large for a char.
INSTANTIATE_TEST_SUITE_P(Angles, AngleRead,
    testing::Values(angle_case{"decimal", "-20.51125", lat, -20.51125},
        angle_case{"seconds_marks_south", "20d30'40.5\"S", lat, -20.51125},
        angle_case{"degree_sign",
            "-20\xc2\xb0"
            "30'40.5",
            lat, -20.51125},
        angle_case{"decimal_minutes", "-20d30.675", lat, -20.51125},
        angle_case{"hemisphere_first", "N-20d30'40.5\"", lat, -20.51125},
        angle_case{"colons", "-20:30:40.5", lat, -20.51125},
        angle_case{"minutes_omitted", "4d9\"", lat, 4.0025}, angle_case{"two_primes", "4d9''", lat, 4.0025},
        angle_case{"zero_padded", "004:00:09", lat, 4.0025}, angle_case{"trailing_d", "4.0025d", lat, 4.0025},
        angle_case{"last_unit_implied", "4d0.15", lat, 4.0025},
        angle_case{"empty_degrees", "04:.15", lat, 4.0025},
        angle_case{"sixty_seconds_decimal", "4:59:60.0", lat, 5},
        angle_case{"m_and_s", "40d00m00sN", lat, 40}, angle_case{"m_and_s_west", "75d00m00sW", lon, -75},
        angle_case{"m_and_s_seconds_then_south", "40d30m15sS", lat, -(40 + 30 / 60.0 + 15 / 3600.0)},
        angle_case{"lone_s_is_south", "40.5s", lat, -40.5},
        angle_case{"s_after_a_quote_is_south", "40d30'15s", lat, -(40 + 30 / 60.0 + 15 / 3600.0)},
        angle_case{"colons_north", "40:00:00N", lat, 40}, angle_case{"decimal_west", "75.0W", lon, -75},
        angle_case{"blanks_between_numbers", "40 30 15 N", lat, 40 + 30 / 60.0 + 15 / 3600.0},
        angle_case{"blanks_after_marks", " 40d 30' 15\" N ", lat, 40 + 30 / 60.0 + 15 / 3600.0},
        angle_case{"prime_symbols",
            "40\xc2\xb0"
            "30\xe2\x80\xb2"
            "15\xe2\x80\xb3"
            "N",
            lat, 40 + 30 / 60.0 + 15 / 3600.0},
        angle_case{"no_break_spaces_between_numbers",
            "40\xc2\xa0"
            "30\xc2\xa0"
            "15N",
            lat, 40 + 30 / 60.0 + 15 / 3600.0},
        angle_case{"grid_degrees_and_two_primes", "40*30'15''N", lat, 40 + 30 / 60.0 + 15 / 3600.0},
        angle_case{"ring_degrees_then_m",
            "40\xcb\x9a"
            "30m15sN",
            lat, 40 + 30 / 60.0 + 15 / 3600.0}),
    [](const testing::TestParamInfo<angle_case>& info) { return std::string(info.param.label); });

// Compares with EXPECT_EQ on purpose: an angle given as one plain decimal must be the very double
// that the literal is, so a route that splits it into parts and adds them up again could fail here
// by a last bit.
TEST(AngleRead, KeepsDecimalDegreesExactlyAsTheNumberReaderHasThem)
{
    double degrees = 0;
    std::string why;
    ASSERT_TRUE(read_angle("40.005", lat, &degrees, &why));
    EXPECT_EQ(degrees, 40.005);
    ASSERT_TRUE(read_angle("-75.002", lon, &degrees, &why));
    EXPECT_EQ(degrees, -75.002);
}

struct refused_case {
    const char* label;
    std::string_view text;
    angle_axis axis;
    // A piece of the message, looked for anywhere in it. Several cases give just the shared
    // opening and so leave the detail free; the others pin the reason as well. An empty string
    // would match any message.
    const char* why;
};

class AngleRefused : public testing::TestWithParam<refused_case> { };

TEST_P(AngleRefused, SaysWhy)
{
    double degrees = 0;
    std::string why;
    // What a refused call leaves in degrees is not checked, so callers can't rely on it from here.
    EXPECT_FALSE(read_angle(GetParam().text, GetParam().axis, &degrees, &why));
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

// A sign inside the text is refused because it could be taken for a sum: 40-30 would become 10
// degrees. Sixty is out of range for minutes and for whole seconds, though 4:59:60.0 is accepted
// as 5 among the cases above. A part marked twice, parts out of order and a fourth part each have
// their own reason. The text inf fails as a number, not as an angle, and a hemisphere letter of
// the wrong axis is refused even where the angle itself is well formed.
INSTANTIATE_TEST_SUITE_P(Angles, AngleRefused,
    testing::Values(refused_case{"seconds_before_minutes", "4d5\"4'", lat, "is not an angle: "},
        refused_case{"empty_component", "4::5", lat, "is not an angle: "},
        refused_case{"trailing_colon", "4:5:", lat, "is not an angle: "},
        refused_case{"leading_colon", ":4:5", lat, "is not an angle: "},
        refused_case{"fraction_not_last", "4d4.5'4\"", lat, "is not an angle: "},
        refused_case{"sign_before_hemisphere", "-N20.5", lat, "is not an angle: "},
        refused_case{"exponent_with_mark", "1.8e2d", lat, "is not an angle: "},
        refused_case{"sixty_minutes", "4:60", lat, "is not an angle: minutes 60 not in range"},
        refused_case{"sixty_seconds", "4:59:60", lat, "is not an angle: "},
        refused_case{"letters", "abc", lat, "is not an angle: "},
        refused_case{"empty", "", lat, "is not an angle: "},
        refused_case{"inner_sign_would_add", "40-30", lat, "a sign may only come first"},
        refused_case{"sum_of_parts", "70:01:15W+0:0:30E", lon, "a sign may only come first"},
        refused_case{"minus_sign_would_add",
            "40\xe2\x88\x92"
            "30",
            lat, "a sign may only come first"},
        // GeographicLib 2.1.2's reader crashes on these three
        refused_case{"six_blank_parts", "1 2 3 4 5 6", lat,
            "is not an angle: it has more than three parts (degrees, minutes, seconds)"},
        refused_case{"six_colon_parts", "1:2:3:4:5:6", lat,
            "is not an angle: it has more than three parts (degrees, minutes, seconds)"},
        refused_case{
            "parts_after_seconds", "4'' 0 4 4'00", lat, "is not an angle: nothing may follow the seconds"},
        refused_case{"nuls_before_a_latin1_blank",
            std::string("\0\0\0\0\0\xcb\xa0\x9d"
                        "1:2:3",
                13),
            lat, "is not an angle: it holds a character that is no digit, mark, sign or hemisphere letter"},
        refused_case{"four_colon_parts", "1:2:3:4", lon,
            "is not an angle: it has more than three parts (degrees, minutes, seconds)"},
        refused_case{"degrees_twice", "1d2d", lat, "is not an angle: its degrees are marked twice"},
        refused_case{"minutes_twice_in_symbols",
            "1\xe2\x80\xb2"
            "2'",
            lat, "is not an angle: its minutes are marked twice"},
        refused_case{"degrees_after_minutes", "4'5d", lat,
            "is not an angle: its parts are out of order: degrees, then minutes, then seconds"},
        refused_case{"infinity", "inf", lat, "is not a number"},
        refused_case{
            "longitude_for_latitude", "75W", lat, "is a longitude (E or W) where a latitude is asked"},
        refused_case{
            "latitude_for_longitude", "40d30'N", lon, "is a latitude (N or S) where a longitude is asked"}),
    [](const testing::TestParamInfo<refused_case>& info) { return std::string(info.param.label); });

} // namespace

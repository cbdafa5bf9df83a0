// Splitting a typed value into its number and its unit.
#include "cli/typed_value.h"

#include <gtest/gtest.h>

namespace {

// Checks how typed text is split into a number and a unit, for plain values and for fields given
// at a distance, with both tests reading their rows as split_case.
struct split_case {
    const char* text;
    const char* number;
    const char* unit;
};

TEST(TypedValue, TheUnitIsTheLettersAtTheEndInLowerCase)
{
    // In "1e3m" the exponent's "e" stays with the number, since only the letters after the last
    // digit are the unit.
    const split_case cases[] = {
        {"0.25wl", "0.25", "wl"},
        {"250 FT", "250", "ft"},
        {"250\t ft", "250", "ft"},
        {"1e3m", "1e3", "m"},
        {"90", "90", ""},
        {"tall", "", "tall"},
        {"", "", ""},
    };
    for (const split_case& c : cases) {
        typed_value value = typed_with_unit("--height", c.text);
        EXPECT_EQ(value.number, c.number) << c.text;
        EXPECT_EQ(value.unit, c.unit) << c.text;
        // The label repeats the text as typed: "250 FT" keeps its capitals and space here although
        // its unit is "ft".
        EXPECT_EQ(label(value), std::string("--height ") + c.text);
    }
}

TEST(TypedValue, TheFieldsUnitFollowsAtOne)
{
    // The "@1" is dropped only when a unit follows it.
    const split_case cases[] = {
        {"1000@1km", "1000", "km"},
        {"621.37@1MI", "621.37", "mi"},
        {"1000", "1000", ""},
        {"1000@km", "1000", "@km"}, // not "at 1": kept whole, so that it is refused as typed
        {"1000@1", "1000", "@1"},
        {"@1km", "", "km"},
    };
    for (const split_case& c : cases) {
        typed_value value = split_field(c.text);
        EXPECT_EQ(value.number, c.number) << c.text;
        EXPECT_EQ(value.unit, c.unit) << c.text;
    }
}

} // namespace

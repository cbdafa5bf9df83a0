// Splitting a typed value into its number and its unit, and telling its unit.
#include "cases/typed_value.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct split_case {
    const char* text;
    const char* number;
    const char* unit;
};

TEST(TypedValue, TheUnitIsTheLettersAtTheEndAsTyped)
{
    const split_case cases[] = {
        {"0.25wl", "0.25", "wl"},
        {"250 FT", "250", "FT"},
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
        EXPECT_EQ(label(value), std::string("--height ") + c.text);
    }
}

TEST(TypedValue, TheFieldsUnitFollowsAtOne)
{
    const split_case cases[] = {
        {"1000@1km", "1000", "km"},
        {"621.37@1MI", "621.37", "MI"},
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

TEST(TypedValue, AUnitIsKnownInAnyCaseAndAnOtherIsNamedAsTyped)
{
    const std::string_view suffixes[] = {"wl", "ft", "m", "deg"};
    struct unit_case {
        const char* text;
        std::optional<std::size_t> index;
        const char* message; // empty: none
    };
    const unit_case cases[] = {
        {"250FT", 1, ""}, {"90Deg", 3, ""}, {"0.3wL", 0, ""},
        {"10 yD", std::nullopt, "--height 10 yD has an unknown unit: give wl, ft, m or deg"},
        {"10", std::nullopt, "--height 10 has no unit: give wl, ft, m or deg"},
        {"degs", std::nullopt, ""}, // no number: said by the number's own message
    };
    for (const unit_case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(unit_index(errors, typed_with_unit("--height", c.text), suffixes), c.index) << c.text;
        EXPECT_EQ(errors, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.text;
    }
}

// Values view the texts kept for them: keeping more must move none of those kept before,
// short ones held inside the string included.
TEST(TypedValue, KeptTextsStayWhereTheyAre)
{
    typed_texts texts;
    std::vector<std::string_view> kept;
    for (int i = 0; i < 2000; ++i)
        kept.push_back(
            texts.keep(std::to_string(i) + (i % 2 ? "" : " mV/m at 1 km, a text too long to be short")));
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(kept[static_cast<std::size_t>(i)],
            std::to_string(i) + (i % 2 ? "" : " mV/m at 1 km, a text too long to be short"));
}

} // namespace

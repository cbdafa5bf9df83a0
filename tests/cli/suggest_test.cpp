// "Did you mean": the nearest known name to a mistyped option or mode.
#include "cli/suggest.h"

#include <gtest/gtest.h>

namespace {

// Checks which known name nearest_known returns for a mistyped one. Each case pairs a typed word
// with one of two lists and the expected answer, and a single parameterised test takes them in
// turn. The cases run from small slips in spelling or letter case to words too far from the whole
// list.
const std::vector<std::string> options = {"--field", "--freq", "--height", "--distance", "--station-at",
    "--site", "--efficiency", "--direction", "--station", "--json", "--mom", "--radius", "--am-tower",
    "--am-radius"};
const std::vector<std::string> modes = {"estimate", "batch", "sweep"};

struct suggest_case {
    const char* label;
    const char* typed;
    const std::vector<std::string>* known;
    // Empty where no name is near enough to suggest.
    const char* expected;
};

class Suggest : public testing::TestWithParam<suggest_case> { };

TEST_P(Suggest, NamesTheNearestKnownName)
{
    EXPECT_EQ(nearest_known(GetParam().typed, *GetParam().known), GetParam().expected);
}

// Labels become test names, so each must be unique and hold only letters, digits or underscores.
// In nearer_of_two, "--am-radiu" is one edit from "--am-radius" but four from "--radius".
INSTANTIATE_TEST_SUITE_P(Names, Suggest,
    testing::Values(suggest_case{"letter_missing", "--efficency", &options, "--efficiency"},
        suggest_case{"letters_swapped", "--statoin", &options, "--station"},
        suggest_case{"mode_cut_short", "estimat", &modes, "estimate"},
        suggest_case{"mode_swapped", "bacth", &modes, "batch"},
        suggest_case{"any_case", "--HEIGHT", &options, "--height"},
        suggest_case{"letter_added", "--freqq", &options, "--freq"},
        suggest_case{"nearer_of_two", "--am-radiu", &options, "--am-radius"},
        suggest_case{"too_far", "--colour", &options, ""}, suggest_case{"short_and_far", "--x", &options, ""},
        suggest_case{"nothing_alike", "plot", &modes, ""},
        suggest_case{"overlong", "--efficiencyefficiencyefficiencyefficiencyefficiencyefficiencyefficiency",
            &options, ""}),
    [](const testing::TestParamInfo<suggest_case>& info) { return std::string(info.param.label); });

} // namespace

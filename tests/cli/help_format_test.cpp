// The help's layout: wrapping at the width, and an option's placeholder beside its name.
#include "cli/help_format.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Checks the help's layout in two steps. A table of inputs goes straight through help_wrapped and
// is compared with the exact output, then a CLI11 app that uses help_formatter is rendered whole
// and its text searched. A new wrapping rule needs only a new row in the table.
struct wrap_case {
    const char* label;
    const char* text;
    std::size_t indent;
    std::size_t width;
    const char* expected;
};

class HelpWrapped : public testing::TestWithParam<wrap_case> { };

TEST_P(HelpWrapped, BreaksBetweenWords)
{
    EXPECT_EQ(help_wrapped(GetParam().text, GetParam().indent, GetParam().width), GetParam().expected);
}

// The width counts the text after the indent: "one two" is 7 characters and stays whole at indent
// 2 and width 7, but breaks at 6. A word longer than the width gets a line to itself and is not
// cut. GoogleTest puts the label in the test's name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Help, HelpWrapped,
    testing::Values(wrap_case{"fits", "one two", 2, 10, "one two"},
        wrap_case{"exactly_the_width", "one two", 2, 7, "one two"},
        wrap_case{"one_over", "one two", 2, 6, "one\n  two"},
        wrap_case{"blanks_collapse", "one   two\tthree", 0, 40, "one two three"},
        wrap_case{"long_word_alone", "a verylongword b", 1, 5, "a\n verylongword\n b"},
        wrap_case{"newline_kept", "first\nsecond line", 3, 40, "first\n   second line"}),
    [](const testing::TestParamInfo<wrap_case>& info) { return std::string(info.param.label); });

TEST(HelpFormatter, PutsThePlaceholderBesideTheNameAndWrapsWithinEightyColumns)
{
    CLI::App app("a mode");
    app.formatter(std::make_shared<help_formatter>());
    std::string freq, plot;
    bool json = false;
    app.add_option("--freq", freq, "frequency in MHz, 0.54 to 1.7")->type_name("MHZ");
    app.add_option("--station-at", plot,
           "the station's position in decimal degrees or degrees, minutes and seconds with hemisphere "
           "letters, "
           "in place of --distance")
        ->type_name("LAT,LON");
    app.add_flag("--json", json, "print JSON");
    std::string help = app.help();
    EXPECT_NE(help.find("  --freq MHZ              frequency in MHz, 0.54 to 1.7\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("  --json                  print JSON\n"), std::string::npos) << help;
    // TEXT is CLI11's own placeholder for a string option, so it must not show once type_name has
    // replaced it.
    EXPECT_EQ(help.find("TEXT"), std::string::npos) << help;
    std::istringstream lines(help);
    int station_lines = 0;
    bool in_station = false;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), help_width) << line;
        if (line.rfind("  --station-at LAT,LON", 0) == 0)
            in_station = true;
        else if (line.rfind("  --", 0) == 0)
            in_station = false;
        // Adds 1 for the option's own line and for its continuation lines, until the next option
        // clears the flag.
        station_lines += in_station;
    }
    EXPECT_EQ(station_lines, 3) << help;
}

} // namespace

// The shipped examples, run as a new user runs them first: the clean ones end without an
// error in any mode, and the one that shows the error handling refuses its bad rows, each
// named by its line, and works the rest.
#include "support/binary_run.h"
#include "support/case_name.h"
#include "support/files.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

const std::string examples = std::string(KELMOVIX_SOURCE_ROOT) + "/examples/";
const std::string array = " --towers " + examples + "study-towers.csv --power 5 --rms 700";

struct example_case {
    std::string name;
    std::string args;
    int status;
    // Each said on standard error, after the file's name; nothing else is.
    std::vector<std::string> messages;
};

class ShippedExample : public testing::TestWithParam<example_case> { };

TEST_P(ShippedExample, EndsAsItsNameSays)
{
    const example_case& c = GetParam();
    run_outcome run = run_kelmovix(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string err = run.err;
    for (const std::string& message : c.messages) {
        std::size_t at = err.find(message);
        EXPECT_NE(at, std::string::npos) << message << "\nnot in:\n" << run.err;
        if (at != std::string::npos)
            err.erase(at, message.size());
    }
    EXPECT_EQ(err.find(".csv:"), std::string::npos) << "a row refused that should not be:\n" << run.err;
    EXPECT_FALSE(run.out.empty());
}

const std::string too_tall = "structures-with-errors.csv:4: height 0.8 wl is out of range";
const std::string too_far = "structures-with-errors.csv:5: distance 12 mi is out of range";
const std::string no_direction = "structures-with-errors.csv:3: direction is missing";

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExample,
    testing::Values(example_case{"batch", "batch " + examples + "structures.csv", 0, {}},
        example_case{"batch_mom", "batch " + examples + "structures.csv --mom", 0, {}},
        example_case{"batch_study", "batch " + examples + "structures.csv --study --detune" + array, 0, {}},
        example_case{"study",
            "study --freq 1.0 --structures " + examples + "study-structures.csv --detune" + array, 0, {}},
        example_case{"errors_batch", "batch " + examples + "structures-with-errors.csv", 1, {too_tall, too_far}},
        example_case{"errors_batch_study", "batch " + examples + "structures-with-errors.csv --study" + array, 1,
            {no_direction, too_tall, too_far}}),
    case_name());

// The examples of a help text, up to the blank line after them, each joined from its lines
// ("\" at a line's end goes on), the leading "kelmovix" dropped.
std::vector<std::string> help_examples(const std::string& help)
{
    std::vector<std::string> found;
    std::istringstream lines(help.substr(help.find("Examples:")));
    std::string line;
    bool going_on = false;
    while (std::getline(lines, line)) {
        std::size_t start = line.find_first_not_of(' ');
        std::string text = start == std::string::npos ? "" : line.substr(start);
        if (!going_on && text.empty() && !found.empty())
            break;
        if (!going_on && text.rfind("kelmovix ", 0) != 0)
            continue;
        bool goes_on = !text.empty() && text.back() == '\\';
        if (goes_on)
            text.pop_back();
        if (going_on)
            found.back() += " " + text;
        else
            found.push_back(text.substr(std::string("kelmovix ").size()));
        going_on = goes_on;
    }
    return found;
}

// Every example a --help gives runs as written in a copy of the shipped examples, but for
// those that name the FCC's own downloads.
TEST(HelpExamples, EachRunsInACopyOfTheExamples)
{
    for (const char* help_args : {"--help", "estimate --help", "batch --help", "sweep --help",
             "study --help", "near --help"}) {
        run_outcome help = run_kelmovix(help_args);
        ASSERT_EQ(help.status, 0) << help_args;
        std::vector<std::string> found = help_examples(help.out);
        EXPECT_FALSE(found.empty()) << help_args;
        for (const std::string& example : found) {
            if (example.find("r_tower.zip") != std::string::npos || example.find("lms/") != std::string::npos)
                continue;
            std::string dir = make_temp_dir();
            run_outcome copied = run_command("cp -r '" + examples + ".' '" + dir + "'");
            ASSERT_EQ(copied.status, 0) << copied.err;
            run_outcome run = run_command("cd '" + dir + "' && \"$KELMOVIX_BINARY\" " + example + " >/dev/null");
            EXPECT_EQ(run.status, 0) << help_args << ": " << example << "\n" << run.err;
            remove_dir(dir);
        }
    }
}

} // namespace

// The shipped examples, run as a new user runs them first: the clean ones end without an
// error in any mode, and the one that shows the error handling refuses its bad rows, each
// named by its line, and works the rest.
#include "support/binary_run.h"
#include "support/case_name.h"

#include <gtest/gtest.h>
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

} // namespace

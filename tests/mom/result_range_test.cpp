// Which cross-check numbers can be told: the bounds of a field, and what an open or a perfect
// detuning legitimately gives.
#include "mom/result_range.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The baseline each row of the table spoils in one place, so it has to pass the range check as it
// stands. Its ratios agree with its fields: the textbook 10 over the grounded 12, over the
// insulated 3, and over the tuned 40, which is the 0.25 written out.
mom_result sound()
{
    // Value-initialised, so a member not set below is zero or empty and cannot make the check
    // depend on leftover memory.
    mom_result r{};
    r.textbook_1km = 10.0;
    r.grounded = {12.0, 7.5, 10.0 / 12.0, true};
    r.insulated = {3.0, 1.9, 10.0 / 3.0, false};
    r.tuned = {40.0, 25.0, 0.25, true};
    r.tuned_reactance_ohms = -150.0;
    r.input_impedance = {36.0, 20.0};
    r.detuned = {150.0, 23.9, 0.0, 0.5, 0.3, true, 0.0};
    return r;
}

TEST(ResultRange, OnlyNumbersAStructureCanGivePass)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* label;
        std::function<void(mom_result&)> change;
        const char* refused; // "" where it passes
    } cases[] = {
        {"as it is", [](mom_result&) {}, ""},
        {"detuned to nothing", [](mom_result& r) { r.detuned.at_1km = 0.0; }, ""},
        {"detuned by an open base", [&](mom_result& r) { r.detuned.reactance_ohms = inf; }, ""},
        {"an infinite field", [&](mom_result& r) { r.tuned.at_1km = inf; }, "a tuned field of inf mV/m at 1 km"},
        {"a field past any station", [](mom_result& r) { r.grounded.at_1km = 2e7; },
            "a grounded field of 2e+07 mV/m at 1 km"},
        {"no field", [](mom_result& r) { r.insulated.at_1km = 0.0; }, "an insulated field of 0 mV/m at 1 km"},
        {"a negative detuned field", [](mom_result& r) { r.detuned.at_1km = -1.0; },
            "a detuned field of -1 mV/m at 1 km"},
        {"an infinite ratio", [&](mom_result& r) { r.grounded.textbook_ratio = inf; },
            "a textbook/grounded ratio of inf"},
        {"no impedance", [&](mom_result& r) { r.input_impedance = {nan, 0.0}; }, "an input resistance of nan ohm"},
        {"no detuning reactance", [&](mom_result& r) { r.detuned.reactance_ohms = nan; },
            "a detuning reactance of nan ohm"},
    };
    // A row with an empty refusal must give an empty reason; the others must match the whole
    // message, including how the number is printed, such as 2e7 as 2e+07.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh copy for every row: a change left over from an earlier row could be the one
        // reported instead.
        mom_result r = sound();
        c.change(r);
        std::string why = mom_result_out_of_range(r);
        if (*c.refused == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why, std::string("the model gives ") + c.refused +
                    ", which cannot be: nec2c's output holds numbers that mean nothing");
    }
}

} // namespace

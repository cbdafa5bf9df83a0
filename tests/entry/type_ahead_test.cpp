/*
 * Checks which keys a unit selector accepts, by the moment they arrive. Keys that come together
 * with the unit key, while the selector waits, must open the value that follows. Keys already
 * waiting before it is shown must be discarded. Both tests share one table and expect the same
 * stored values.
 */
#include "entry_run.h"

#include "entry/entry.h"
#include "platform/scripted.h"
#include "station/station_data.h"

#include <gtest/gtest.h>

namespace {

// Passed through a global because the wait hook is a plain function without arguments.
std::string typed_with_unit_key;

void type_with_unit_key()
{
    scripted_type_ahead(typed_with_unit_key);
    // Emptied after use, so a later wait adds no keys.
    typed_with_unit_key.clear();
}

struct type_ahead_case {
    const char* label;
    void (*routine)();
    std::string typed_ahead; // already there when the unit selector waits
    std::string typed_after;
    const double* value;
    double stored;
};

// The two parts join into one number: K, then 10 and 00, stores 1000; M, then 30 and 0, stores
// 0.3.
const type_ahead_case type_ahead_cases[] = {
    {"effective field", ant_eff_fld, "K10", "00\r", &station::ant_e_fld, 1000.0},
    {"distance", structure_dist, "M30", "0\r", &station::dist, 0.3},
    {"height", structure_hght, "W0.", "25\r", &station::ant_wl, 0.25},
};

TEST(UnitSelector, KeysTypedWithTheUnitKeyBeginTheValue)
{
    for (const type_ahead_case& c : type_ahead_cases) {
        SCOPED_TRACE(c.label);
        fresh_form(c.typed_after);
        station::freq = 1.5;
        typed_with_unit_key = c.typed_ahead;
        scripted_on_wait(type_with_unit_key);
        entry_outcome outcome = run_entry(c.routine);
        EXPECT_DOUBLE_EQ(*c.value, c.stored);
        EXPECT_EQ(outcome.bells, 0);
    }
}

TEST(UnitSelector, KeysTypedBeforeItIsShownAreThrownAway)
{
    for (const type_ahead_case& c : type_ahead_cases) {
        SCOPED_TRACE(c.label);
        fresh_form(c.typed_ahead + c.typed_after);
        station::freq = 1.5;
        // If these stayed queued, K would choose the unit and x would spoil the number.
        scripted_type_ahead("Kx\r");
        run_entry(c.routine);
        EXPECT_DOUBLE_EQ(*c.value, c.stored);
    }
}

} // namespace

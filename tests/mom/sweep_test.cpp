/*
 * Sweeps one station over the structure heights and checks each row against the same calculation
 * done singly. A row carries its height, the textbook's estimate and the modelled fields or the
 * reason they were refused, so one refused height leaves the others usable. The single runs repeat
 * the sweep's inputs with the row's height put in.
 */
#include "mom/sweep.h"

#include <gtest/gtest.h>

namespace {

// The third value, ant_wl, is 0.0 only to fill the place: the sweep supplies the heights, and the
// tests set it before a single run.
const re_rad_inputs station = {1000.0, 1.0, 0.0, 1.0, 0.5};

TEST(Sweep, EveryHeightFromTheLowestToTheHighestInOrder)
{
    mom_options thin;
    thin.radius_m = 0.05;
    std::vector<sweep_row> rows = mom_sweep(station, thin);
    // From 0.05 to 0.625 wl in steps of 0.0025 is 230 steps, so 231 rows.
    ASSERT_EQ(rows.size(), 231u);
    EXPECT_DOUBLE_EQ(rows.front().ant_wl, 0.05);
    EXPECT_DOUBLE_EQ(rows.back().ant_wl, 0.625);
    for (size_t i = 0; i < rows.size(); i++) {
        ASSERT_EQ(rows[i].mom.error, "") << rows[i].ant_wl;
        re_rad_inputs at = station;
        at.ant_wl = rows[i].ant_wl;
        EXPECT_DOUBLE_EQ(rows[i].mom.textbook_1km, re_rad_estimate(at).re_rad);
    }
    // runs side by side give what each gives alone
    for (size_t i : {0, 80, 230}) {
        re_rad_inputs at = station;
        at.ant_wl = rows[i].ant_wl;
        mom_options own = thin;
        // The single run needs the row's height in its options as well as in its inputs.
        own.physical_wl = at.ant_wl;
        mom_result alone = mom_cross_check(at, own);
        EXPECT_EQ(rows[i].mom.grounded.at_1km, alone.grounded.at_1km) << rows[i].ant_wl;
        EXPECT_EQ(rows[i].mom.insulated.at_1km, alone.insulated.at_1km) << rows[i].ant_wl;
        EXPECT_EQ(rows[i].mom.tuned.at_1km, alone.tuned.at_1km) << rows[i].ant_wl;
    }
}

TEST(Sweep, TheDefaultWireModelsEveryHeightAtEveryFrequency)
{
    for (double freq : {0.54, 1.0, 1.7}) {
        SCOPED_TRACE(freq);
        re_rad_inputs at = station;
        at.freq = freq;
        for (const sweep_row& row : mom_sweep(at, mom_options{}))
            ASSERT_EQ(row.mom.error, "") << row.ant_wl;
    }
}

TEST(Sweep, RefusedHeightsKeepTheTextbookAndSayWhy)
{
    // a 1 m radius is too thick for 8 segments of the lowest heights at 1 MHz
    mom_options thick;
    thick.radius_m = 1.0;
    std::vector<sweep_row> rows = mom_sweep(station, thick);
    ASSERT_FALSE(rows.front().mom.error.empty());
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(rows.front().mom.error.rfind("structure refused: ", 0), 0u) << rows.front().mom.error;
    ASSERT_EQ(rows.back().mom.error, "");
    EXPECT_DOUBLE_EQ(rows.front().mom.textbook_1km, re_rad_estimate({1000.0, 1.0, 0.05, 1.0, 0.5}).re_rad);
}

} // namespace

/*
 * Checks that in_range includes both bounds of each range and refuses the nearest doubles beyond
 * them.
 */
#include "station/units.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ValueRange, BoundsAreInsideAndNanIsOutsideEveryRange)
{
    for (value_range range :
        {ant_e_fld_range, direction_range, freq_range, ant_wl_range, dist_range, effect_range}) {
        EXPECT_TRUE(in_range(range.low, range));
        EXPECT_TRUE(in_range(range.high, range));
        EXPECT_FALSE(in_range(std::nextafter(range.low, -1.0), range));
        EXPECT_FALSE(in_range(std::nextafter(range.high, 1e9), range));
        // Every ordered comparison with NaN is false, so a test written as "not below and not
        // above" would let it in.
        EXPECT_FALSE(in_range(std::nan(""), range));
        EXPECT_FALSE(in_range(HUGE_VAL, range));
    }
}

} // namespace

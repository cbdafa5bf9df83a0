// The batch's progress line: rows, speed, and for a file of known size its share and
// the time left.
#include "batch/progress_text.h"

#include <gtest/gtest.h>

namespace {

struct progress_case {
    const char* label;
    // With bytes_total at 0 the size counts as unknown, and the line stops after the speed.
    progress_count count;
    const char* expected;
};

class Progress : public testing::TestWithParam<progress_case> { };

TEST_P(Progress, SaysHowFarItIs)
{
    // The whole line is compared, so the plural of row, the rounding and the units are all pinned.
    EXPECT_EQ(progress_text(GetParam().count), GetParam().expected);
}

// The time left matches seconds * (total - read) / read: a_quarter gives 3 * 58950000 / 19650000 =
// 9 s, hours_left 600 * 99 / 1 = 59400 s = 16.5 h. The share is cut, not rounded, so 9999 of 10000
// bytes says 99%, and the 0.001 s then left shows as 1 s. With no byte read there is nothing to
// divide by and the time is left out; with more read than the total, the share goes too.
INSTANTIATE_TEST_SUITE_P(Lines, Progress,
    testing::Values(
        progress_case{"size_unknown", {.rows = 1141, .seconds = 1.25, .bytes_read = 90000, .bytes_total = 0},
            "1141 rows, 913 rows/s"},
        progress_case{
            "one_row", {.rows = 1, .seconds = 2, .bytes_read = 0, .bytes_total = 0}, "1 row, 0 rows/s"},
        progress_case{"a_quarter",
            {.rows = 250000, .seconds = 3, .bytes_read = 19650000, .bytes_total = 78600000},
            "250000 rows, 83333 rows/s, 25% of 78.6 MB, 9 s left"},
        progress_case{"never_rounds_up_to_done",
            {.rows = 999, .seconds = 10, .bytes_read = 9999, .bytes_total = 10000},
            "999 rows, 100 rows/s, 99% of 10.0 kB, 1 s left"},
        progress_case{"minutes_left", {.rows = 10, .seconds = 60, .bytes_read = 100, .bytes_total = 1000},
            "10 rows, 0 rows/s, 10% of 1.0 kB, 9 min left"},
        progress_case{"hours_left", {.rows = 10, .seconds = 600, .bytes_read = 1, .bytes_total = 100},
            "10 rows, 0 rows/s, 1% of 100 bytes, 16.5 h left"},
        progress_case{"nothing_read_yet",
            {.rows = 0, .seconds = 1, .bytes_read = 0, .bytes_total = 5000000000},
            "0 rows, 0 rows/s, 0% of 5.0 GB"},
        progress_case{"file_grew", {.rows = 5, .seconds = 1, .bytes_read = 200, .bytes_total = 100},
            "5 rows, 5 rows/s"}),
    [](const testing::TestParamInfo<progress_case>& info) { return std::string(info.param.label); });

} // namespace

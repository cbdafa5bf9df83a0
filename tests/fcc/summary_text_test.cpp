/*
 * Builds read summaries by hand and compares the one-line text made from each, from an empty
 * summary, which gives no text, to one with both skipped and left-out records.
 */
#include "fcc/summary_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SummaryText, CountsTheRecordsNotReadByCauseAndThoseLeftOutByReason)
{
    fcc::record_origin at{"RA.dat", 7};
    fcc::read_summary nothing;
    fcc::read_summary one_skipped{{{at, fcc::skip_cause::not_a_number, "overall_height \"x\""}}, {}};
    // The wrong field count is the second record here but comes first in the text, so causes do
    // not follow the order of the records. The left-out total is 10 + 2 = 12.
    fcc::read_summary both{
        {{at, fcc::skip_cause::not_a_number, ""}, {at, fcc::skip_cause::wrong_field_count, ""},
            {at, fcc::skip_cause::not_a_number, ""}},
        {{"ASR status I (dismantled)", 10}, {"ASR status T (terminated)", 2}}};
    fcc::read_summary only_left_out{{}, {{"eng_record_type A (not current)", 1}}};
    struct {
        const fcc::read_summary& summary;
        const char* text;
    } cases[] = {
        {nothing, ""},
        {one_skipped, "ASR: 1 record not read (1 not a number)"},
        {both,
            "ASR: 3 records not read (1 wrong field count, 2 not a number); 12 records left out "
            "(10 ASR status I (dismantled), 2 ASR status T (terminated))"},
        {only_left_out, "ASR: 1 record left out (1 eng_record_type A (not current))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fcc::summary_text("ASR", c.summary), c.text);
}

} // namespace

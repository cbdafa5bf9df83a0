/*
 * Runs entry routines against a scripted keyboard and an in-memory screen and compares the results
 * with a table row. fresh_form must come first: it loads the keys, zeroes the station data, draws
 * the form and keeps a copy for attribute_changes. run_entry may then be called repeatedly on the
 * same script, since it reports bells and delays as differences. During a call, a delay hook
 * records the screen through file-scope pointers, as a notice may be gone once the routine
 * returns.
 */
#include "entry_run.h"

#include "form/cells.h"
#include "form/form.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "station/station_data.h"
#include "support/expected_form.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

screen_type drawn_form;
std::string (*delay_cells)() = nullptr;
entry_outcome* outcome_in_delay = nullptr;

void record_delay(int)
{
    entry_outcome& outcome = *outcome_in_delay;
    // An empty text marks that nothing is recorded yet, so later delays leave the first reading in
    // place.
    if (!outcome.cmd_line_in_delay.empty())
        return;
    outcome.cmd_line_in_delay = row_text(25);
    outcome.cmd_line_normal_in_delay = true;
    for (int col = 1; col <= screen_cols; ++col)
        outcome.cmd_line_normal_in_delay = outcome.cmd_line_normal_in_delay && attr_at(col, 25) == 7;
    if (delay_cells)
        outcome.cells_in_delay = delay_cells();
}

} // namespace

void fresh_form(const std::string& keys)
{
    scripted_start(keys);
    station::zero_station_data();
    screen_clear();
    draw_calc_screen();
    // The copy has to be taken after drawing and before any entry runs, or changes made by an
    // entry would count as the original.
    screen_copy_out(drawn_form);
}

entry_outcome run_entry(void (*routine)(), std::string (*cells)())
{
    entry_outcome outcome;
    int bells_before = scripted_bells();
    std::size_t delays_before = scripted_delays().size();
    delay_cells = cells;
    // The hook writes into this local object, so the pointer is set before the hook is installed,
    // and the hook is removed before the function returns.
    outcome_in_delay = &outcome;
    scripted_on_delay(record_delay);
    try {
        routine();
    } catch (const session_ended&) {
        // The failure does not stop the function, so the bells, delays and keys so far are still
        // reported.
        ADD_FAILURE() << "the entry waited for a key the script does not have" << screen_picture();
    }
    scripted_on_delay(nullptr);
    outcome.bells = scripted_bells() - bells_before;
    const std::vector<int>& delays = scripted_delays();
    // The script's list of delays keeps growing, so the part before this call is skipped.
    outcome.delays.assign(delays.begin() + static_cast<long>(delays_before), delays.end());
    outcome.keys_left = scripted_keys_left();
    return outcome;
}

void check_entry_case(const entry_under_test& entry, const entry_case& c)
{
    SCOPED_TRACE(std::string(c.label) + ": keys \"" + c.keys + "\"");
    fresh_form(entry.before + c.keys);
    // Has to follow fresh_form, which zeroes the frequency, and precede the earlier entry, which
    // may need it.
    if (c.freq != 0.0)
        station::freq = c.freq;
    run_entry(entry.routine);
    if (!entry.cells_before.empty()) {
        // Returns from this helper alone, so the caller's loop goes on with the next case.
        ASSERT_EQ(entry.cells(), entry.cells_before) << "the earlier entry";
    }
    entry_outcome outcome = run_entry(entry.routine, entry.cells);
    EXPECT_DOUBLE_EQ(*entry.value, c.stored);
    EXPECT_EQ(entry.cells(), c.cells);
    EXPECT_EQ(outcome.bells, c.bells);
    if (c.notice) {
        EXPECT_EQ(outcome.delays, std::vector<int>{3000});
        EXPECT_EQ(outcome.cmd_line_in_delay, padded_row(entry.notice));
        EXPECT_TRUE(outcome.cmd_line_normal_in_delay) << "the notice is in attribute 7";
        // A refused case expects blank cells at the end, so c.cells also serves as the blank text
        // during the notice.
        EXPECT_EQ(outcome.cells_in_delay, entry.blank_during_notice ? c.cells : entry.cells_before);
    } else {
        EXPECT_EQ(outcome.delays, std::vector<int>{});
        // Catches a notice that was written without a delay.
        EXPECT_NE(row_text(25).substr(0, 3), "!!!") << row_text(25);
    }
    EXPECT_EQ(outcome.keys_left, 0u);
    EXPECT_EQ(attribute_changes(), "") << "values keep the reverse video of their cells";
}

void check_menu_case(void (*sub_menu)(), const menu_case& c)
{
    SCOPED_TRACE(c.label);
    fresh_form(c.keys);
    entry_outcome outcome = run_entry(sub_menu);
    EXPECT_EQ(outcome.bells, c.bells);
    EXPECT_EQ(outcome.delays.size(), c.delays);
    EXPECT_EQ(outcome.keys_left, 0u);
}

std::string attribute_changes()
{
    std::string changes;
    // The last row is left out because prompts and notices change its attributes.
    for (int row = 1; row < screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            // The copy is indexed from 0, while attr_at counts columns and rows from 1.
            unsigned char drawn = drawn_form[row - 1][col - 1].attr;
            if (attr_at(col, row) != drawn)
                changes += " " + std::to_string(col) + "," + std::to_string(row) + ":" +
                    std::to_string(drawn) + "->" + std::to_string(attr_at(col, row));
        }
    }
    return changes;
}

std::string direction_cell()
{
    return cell_text(form::direction_value);
}
std::string freq_cell()
{
    return cell_text(form::freq_value);
}
std::string field_cells()
{
    return cell_text(form::field_mile) + "|" + cell_text(form::field_km);
}
std::string distance_cells()
{
    return cell_text(form::dist_miles) + "|" + cell_text(form::dist_km);
}
std::string effect_cell()
{
    return cell_text(form::effect_value);
}
std::string location_cell()
{
    return cell_text(form::location);
}
// The box of the four cells, so that a value written past a cell shows.
std::string height_cells()
{
    return text_at(1, form::height_wl.row, 37);
}

#include "support/program_check.h"

#include "app/form.h"
#include "app/main_loop.h"
#include "station/station_data.h"
#include "station/units.h"
#include "platform/backend.h"
#include "platform/scripted.h"
#include "platform/screen.h"
#include "support/expected_form.h"
#include "support/screen_dump.h"

#include <cmath>

namespace {

screen_type drawn_form;
// Where a value may be written: a value cell, or column 18 of row 22, where the feet
// of a tall structure at a low frequency run one column past their cell (only while
// they fill all seven columns from column 12, their decimal point in column 16).
bool value_may_be_here[screen_rows][screen_cols];
bool is_value_cell[screen_rows][screen_cols];
std::string broken;
bool calc_screen_seen;

void draw_reference_form()
{
    scripted_start("");
    screen_clear();
    draw_calc_screen();
    screen_copy_out(drawn_form);
    for (int row = 1; row <= screen_rows; ++row)
        for (int col = 1; col <= screen_cols; ++col) {
            is_value_cell[row - 1][col - 1] = in_runs(value_runs, 14, col, row);
            value_may_be_here[row - 1][col - 1] = is_value_cell[row - 1][col - 1] || in_runs(&form::height_ft_value, 1, col, row);
        }
}

void report(const std::string& what)
{
    if (broken.empty())
        broken = what + "\n" + screen_picture();
}

void check_value(const char* name, double value, value_range range)
{
    if (value != 0.0 && !in_range(value, range))
        report(std::string(name) + " is neither 0 nor in its range: " + std::to_string(value));
}

void check_station_data()
{
    check_value("ant_e_fld", station::ant_e_fld, ant_e_fld_range);
    check_value("direction", station::direction, direction_range);
    check_value("freq", station::freq, freq_range);
    check_value("ant_wl", station::ant_wl, ant_wl_range);
    check_value("dist", station::dist, dist_range);
    check_value("effect", station::effect, effect_range);
    for (double derived : {station::ant_ft, station::ant_m, station::ant_deg}) {
        if (std::isnan(derived))
            report("a derived height is NaN");
        // They keep what a refused entry typed, and mean something only while there is a height.
        if (station::ant_wl != 0.0 && !(std::isfinite(derived) && derived > 0.0))
            report("a derived height of an accepted height is not a positive number: " + std::to_string(derived));
    }
}

void check_form()
{
    for (int row = 1; row <= 23; ++row)
        for (int col = 1; col <= 80; ++col) {
            scrn_char shown = video_page_memory(0)[row - 1][col - 1];
            scrn_char drawn = drawn_form[row - 1][col - 1];
            bool feet_overrun = col == 18 && row == 22;
            if (feet_overrun && text_at(16, 22, 1) != "." && shown.ch != drawn.ch) {
                report("a stray character is left in column 18, row 22");
            } else if (value_may_be_here[row - 1][col - 1]) {
                if (is_value_cell[row - 1][col - 1] && shown.attr != 112)
                    report("value cell " + std::to_string(col) + "," + std::to_string(row) + " lost its reverse video");
            } else if (shown.ch != drawn.ch || shown.attr != drawn.attr) {
                report("the form changed at column " + std::to_string(col) + ", row " + std::to_string(row));
            }
        }
    for (int col : {56, 69})
        if (text_at(col, 14, 10).find('-') != std::string::npos)
            report("a negative estimate is shown");
}

void check_at_wait()
{
    if (screen_scroll_count() != 0)
        report("the screen scrolled");
    check_station_data();
    if (row_text(25) == main_menu_row) {
        calc_screen_seen = true;
        check_form();
    }
}

// What a terminal delivers for the byte typed: never LF, DEL, Ctrl-C or Ctrl-Z.
std::string as_delivered(const std::string& keys)
{
    std::string delivered;
    for (char c : keys) {
        if (c == '\n')
            delivered += '\r';
        else if (c == '\x7f')
            delivered += '\b';
        else if (c != '\x03' && c != '\x1a')
            delivered += c;
    }
    return delivered;
}

} // namespace

std::string run_checked(const std::string& keys)
{
    static bool reference_drawn = false;
    if (!reference_drawn) {
        draw_reference_form();
        reference_drawn = true;
    }
    broken.clear();
    calc_screen_seen = false;
    scripted_start(as_delivered(keys));
    scripted_files_in_memory();
    scripted_on_wait(check_at_wait);
    try {
        kelmovix_main();
    } catch (const session_ended&) {
    }
    if (broken.empty() && !calc_screen_seen)
        report("the main menu was never shown");
    return broken;
}

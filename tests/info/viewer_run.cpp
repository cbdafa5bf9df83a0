/*
 * Plays keys into the viewer and records, at each delay, the top line, the rows wholly in reverse
 * and the odd cells of the text area. Each run empties the record first, so read it before the
 * next run.
 */
#include "viewer_run.h"

#include "info/article.h"
#include "info/info_txt.h"
#include "info/viewer.h"
#include "platform/backend.h"
#include "platform/scripted.h"
#include "support/screen_dump.h"

namespace {

std::vector<delay_seen> seen;

// What the screen shows while each delay runs.
void record_delay(int ms)
{
    delay_seen d{ms, viewer::now().line_count, {}, 0};
    for (int row = 1; row <= 25; ++row) {
        int reverse = 0;
        for (int col = 1; col <= 80; ++col) {
            unsigned char attr = attr_at(col, row);
            reverse += attr == 112;
            if (row >= 2 && row <= 24 && attr != 7 && attr != 112)
                ++d.odd_cells;
        }
        // All 80 cells must match, which keeps out row 25, where only the labels are in reverse.
        if (reverse == 80)
            d.reverse_rows.push_back(row);
    }
    seen.push_back(d);
}

} // namespace

bool run_viewer(const std::string& keys)
{
    scripted_start(keys);
    seen.clear();
    scripted_on_delay(record_delay);
    try {
        info_txt();
    } catch (const session_ended&) {
        return false;
    }
    return true;
}

const std::vector<delay_seen>& delays_seen()
{
    return seen;
}

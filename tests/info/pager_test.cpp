// The viewer's screen and its paging keys, run on the scripted keyboard.

#include "viewer_run.h"

#include "info/info_txt.h"
#include "info/viewer.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/expected_form.h"
#include "support/program_run.h"
#include "support/repeated.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned char shade = 177;

// Builds the 12 characters of the counter, with the top line padded to four digits: 57 gives
// LC:0057/0170.
std::string counter(int top)
{
    char text[16];
    std::snprintf(text, sizeof text, "LC:%04d/0170", top);
    return text;
}

// Rows 2 to 24 show the article from line `top` on, and the counter says so.
void expect_page(int top)
{
    for (int r = 0; r < 23; ++r) {
        int n = top + r;
        std::string expected = n < 170 ? article_line(n) : std::string(80, ' ');
        ASSERT_EQ(row_text(r + 2), expected) << "row " << r + 2 << screen_picture();
    }
    EXPECT_EQ(text_at(1, 25, 12), counter(top));
}

// With no keys the session ends at the first wait, so the screen is seen just as the viewer first
// draws it.
TEST(ViewerEntry, DrawsTitleBarFirstPageAndKeyLegend)
{
    EXPECT_FALSE(run_viewer(""));
    EXPECT_EQ(scripted_bells(), 2);

    for (int col = 1; col <= 80; ++col) {
        SCOPED_TRACE("row 1 col " + std::to_string(col));
        // The title fills columns 27 to 52, where its blanks stay real blanks; the rest of the row
        // is shaded.
        bool in_title = col >= 27 && col <= 52;
        if (!in_title) {
            EXPECT_EQ(char_at(col, 1), shade);
        }
        EXPECT_EQ(attr_at(col, 1), in_title ? 1 : 7);
    }
    EXPECT_EQ(text_at(27, 1, 26), "+++ On AM Re-Radiation +++");

    expect_page(0);
    for (int row = 2; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), 7) << "col " << col << " row " << row;

    // A blank in this string stands for a shaded cell on the screen, so its 80 characters map one
    // to one to the columns of row 25.
    const std::string legend =
        "LC:0000/0170 PRESS:  Home  End  PgUp  PgDn  \x18  \x19  Alt_K=Key_Word  Esc=Quit   < >";
    for (int col = 1; col <= 80; ++col) {
        SCOPED_TRACE("row 25 col " + std::to_string(col));
        unsigned char wanted = static_cast<unsigned char>(legend[col - 1]);
        EXPECT_EQ(char_at(col, 25), wanted == ' ' ? shade : wanted);
        unsigned char attr = wanted == ' ' ? 7 : 112;
        // 240 is 112 with the blink bit, 128, added: the cell between < and > where the cursor
        // waits.
        EXPECT_EQ(attr_at(col, 25), col == 79 ? 240 : attr);
    }
    EXPECT_EQ(screen_cursor_col(), 79);
    EXPECT_EQ(screen_cursor_row(), 25);
}

struct paging_case {
    const char* name;
    int before;
    std::string key;
    int after;
    bool bell;
};

// The text area has 23 rows, so a page moves 23 lines. The top stops at 148, which puts the end's
// blank row, 170, on row 24: PgDn from 124 gives 147, and from 125 exactly 148.
TEST(ViewerPaging, KeysMoveTheTopLineWithinTheText)
{
    const paging_case cases[] = {
        {"Home from the middle", 57, extended(scan_home), 0, false},
        {"Home on line 0", 0, extended(scan_home), 0, false},
        {"Up", 57, extended(scan_up), 56, false},
        {"Up on line 0", 0, extended(scan_up), 0, false},
        {"Down", 0, extended(scan_down), 1, false},
        {"Down before the last page", 147, extended(scan_down), 148, false},
        {"Down on the last page", 148, extended(scan_down), 148, false},
        {"End", 0, extended(scan_end), 148, false},
        {"PgDn", 0, extended(scan_pgdn), 23, false},
        {"PgDn from 124", 124, extended(scan_pgdn), 147, false},
        {"PgDn from 125", 125, extended(scan_pgdn), 148, false},
        {"PgDn on the last page", 148, extended(scan_pgdn), 148, false},
        {"PgUp from 23", 23, extended(scan_pgup), 0, false},
        {"PgUp from 24", 24, extended(scan_pgup), 1, false},
        {"PgUp on line 0", 0, extended(scan_pgup), 0, false},
        {"Left", 57, extended(scan_left), 57, true},
        {"Right", 57, extended(scan_right), 57, true},
        {"F1", 57, extended(scan_f1), 57, true},
        {"Enter", 57, enter, 57, true},
        {"a letter", 57, "k", 57, true},
    };
    for (const paging_case& c : cases) {
        SCOPED_TRACE(c.name);
        run_viewer(repeated(extended(scan_down), c.before) + c.key);
        EXPECT_EQ(viewer::now().line_count, c.after);
        expect_page(c.after);
        // Two bells come from opening the viewer; a key it has no use for adds one, and a move
        // that is already at its limit adds none.
        EXPECT_EQ(scripted_bells(), 2 + c.bell);
    }
}

// Kept outside the test so that note_top, which takes no arguments, can add to it at each wait.
std::vector<int> tops;

void note_top()
{
    tops.push_back(viewer::now().line_count);
}

// Sixteen keys give seventeen tops, since the last wait, with no keys left, is noted too. PgDn
// from 138 is cut from 161 to 148, so PgUp returns by 125 and 102 and not by the pages seen going
// down.
TEST(ViewerPaging, PgDnVisitsEachPageToTheLastAndPgUpComesBack)
{
    tops.clear();
    scripted_start(repeated(extended(scan_pgdn), 8) + repeated(extended(scan_pgup), 8));
    scripted_on_wait(note_top);
    // Run directly and not through run_viewer, which sets only a delay hook and leaves no place to
    // set one for waits.
    EXPECT_THROW(info_txt(), session_ended);
    const std::vector<int> expected = {0, 23, 46, 69, 92, 115, 138, 148, 148, 125, 102, 79, 56, 33, 10, 0, 0};
    EXPECT_EQ(tops, expected);
}

// Marks the top-left cell of the text area at the first wait, so that a redraw shows.
int waits = 0;

void mark_text_area_once()
{
    // Page memory counts from 0, so [1][0] is column 1 of row 2. Marking again at a later wait
    // would hide the redraw being looked for.
    if (++waits == 1)
        video_page_memory(0)[1][0].ch = '@';
}

TEST(ViewerPaging, OnlyExtendedKeysRedrawTheTextArea)
{
    const struct {
        const char* name;
        std::string key;
        bool redraws;
    } cases[] = {
        {"Left", extended(scan_left), true},
        {"Home", extended(scan_home), true},
        {"Enter", enter, false},
        {"a letter", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waits = 0;
        scripted_start(c.key);
        scripted_on_wait(mark_text_area_once);
        EXPECT_THROW(info_txt(), session_ended);
        EXPECT_EQ(char_at(1, 2), c.redraws ? 'O' : '@');
    }
}

TEST(ViewerExit, EscapeClearsTheScreenAndTheNextVisitOpensAtTheTop)
{
    scripted_start(extended(scan_end) + escape);
    EXPECT_EQ(info_txt(), 0);
    for (int row = 1; row <= 25; ++row) {
        ASSERT_EQ(row_text(row), std::string(80, ' ')) << "row " << row;
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), 7);
    }
    EXPECT_EQ(screen_cursor_col(), 1);
    EXPECT_EQ(screen_cursor_row(), 1);

    // The keys are used up, so this visit ends at its first wait with the opening page on the
    // screen.
    EXPECT_THROW(info_txt(), session_ended);
    EXPECT_EQ(viewer::now().line_count, 0);
    expect_page(0);
}

} // namespace

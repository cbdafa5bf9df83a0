// The information viewer in the real program at an 80x25 terminal.

#include "support/expected_form.h"
#include "support/repeated.h"
#include "support/terminal_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One column on the screen but three bytes in UTF-8, so it is kept as a string and not as a char.
const std::string shade = "\u2592";

// Compares the attributes themselves and not the look: a cell with swapped colours differs from
// one with the reverse flag. line_drawing is not compared.
bool same_cell(const shown_cell& a, const shown_cell& b)
{
    return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
        a.underline == b.underline && a.blink == b.blink && a.reverse == b.reverse;
}

class ViewerInTerminal : public terminal_test { };

TEST_F(ViewerInTerminal, PagesSearchesAndGivesTheCalculationScreenBack)
{
    // The UTF-8 locale is set here because the shade is expected as a Unicode character.
    tmux_session s("LANG=C.UTF-8 " + shell_quote(kelmovix_binary()));
    ASSERT_TRUE(s.wait_for_text(25, main_menu));
    shown_screen before = s.capture();

    s.send_keys("I");
    ASSERT_TRUE(s.wait_for_text(25, "LC:0000/0170")) << s.last().row_text(25);
    shown_screen viewer = s.capture();
    // 26 shades, a title of 26 characters and 28 shades fill the 80 columns; the title starts in
    // column 27.
    EXPECT_EQ(viewer.row_text(1), repeated(shade, 26) + "+++ On AM Re-Radiation +++" + repeated(shade, 28));
    EXPECT_EQ(viewer.cell(27, 1).fg, 4) << "the title is blue";
    for (int row = 2; row <= 24; ++row)
        EXPECT_EQ(viewer.row_text(row), article_line(row - 2)) << "row " << row;
    EXPECT_EQ(viewer.cursor_col, 79);
    EXPECT_EQ(viewer.cursor_row, 25);

    s.send_keys("End");
    ASSERT_TRUE(s.wait_for_text(25, "LC:0148/0170")) << s.last().row_text(25);
    viewer = s.capture();
    EXPECT_EQ(viewer.row_text(2), article_line(148));
    EXPECT_EQ(viewer.row_text(23), article_line(169));
    EXPECT_EQ(viewer.row_text(24), std::string(80, ' '));

    s.send_keys("M-k");
    ASSERT_TRUE(s.wait_for_text(25, "Key Word:"));
    s.send_text("kelmovix");
    s.send_keys("Enter");
    ASSERT_TRUE(s.wait_for_text(25, "PRESS:" + shade + "Enter" + shade + "or" + shade + "Esc"))
        << s.last().row_text(25);
    viewer = s.capture();
    EXPECT_EQ(viewer.row_text(4), article_line(150)) << "line 150 lies on the last page";
    // The first Escape leaves the search, the second the viewer.
    s.send_keys("Escape");
    ASSERT_TRUE(s.wait_for_text(25, "Esc=Quit"));

    s.send_keys("Escape");
    ASSERT_TRUE(s.wait_for_text(25, main_menu));
    shown_screen after = s.capture();
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_TRUE(same_cell(after.cell(col, row), before.cell(col, row)))
                << "col " << col << " row " << row << ": " << after.row_text(row);
    EXPECT_EQ(after.cursor_col, before.cursor_col);
    EXPECT_EQ(after.cursor_row, before.cursor_row);
}

} // namespace

/*
 * Checks the 80 by 25 text screen: cursor moves, windows, clearing, single cells and copies of the
 * page. Screen state is shared, so each test calls scripted_start first, then acts and reads the
 * cells back. Positions count from 1; screen_goto counts from the window's corner, the
 * screen_cursor calls from the screen's.
 */
#include "platform/screen.h"
#include "platform/scripted.h"
#include "platform/teletype.h"
#include "support/screen_dump.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Screen, PowerOnIsBlankInAttribute7WithTheCursorHome)
{
    scripted_start("");
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), 7) << col << "," << row;
    EXPECT_EQ(row_text(13), std::string(80, ' '));
    EXPECT_EQ(screen_col(), 1);
    EXPECT_EQ(screen_row(), 1);
}

TEST(Screen, PositionsOutsideTheWindowAreIgnored)
{
    scripted_start("");
    screen_goto(40, 12);
    // The list has a column or row just past each edge, and one pair wrong in both. A bad position
    // is dropped, not moved to the nearest valid one.
    for (auto [col, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-3, -3}}) {
        screen_goto(col, row);
        EXPECT_EQ(screen_col(), 40);
        EXPECT_EQ(screen_row(), 12);
    }
}

TEST(Screen, AWindowHomesTheCursorAndBoundsClearingAndScrolling)
{
    scripted_start("");
    screen_goto(1, 10);
    stream_write("outside");
    screen_set_window(11, 6, 20, 8);
    EXPECT_EQ(screen_cursor_col(), 11);
    EXPECT_EQ(screen_cursor_row(), 6);
    screen_goto(3, 3);
    // Column 3 of a window starting at column 11 is 11 + 3 - 1 = 13 on the screen.
    EXPECT_EQ(screen_cursor_col(), 13);
    EXPECT_EQ(screen_cursor_row(), 8);
    stream_write("abcdefgh");
    // Eight characters from column 13 end in column 20, the window's last cell, so the window
    // scrolls and the text moves from row 8 to row 7. Row 10 lies outside and stays.
    EXPECT_EQ(text_at(13, 7, 8), "abcdefgh") << screen_picture();
    EXPECT_EQ(text_at(1, 10, 7), "outside");
    screen_set_window(1, 1, 80, 25);
}

TEST(Screen, ClearingUsesTheCurrentAttribute)
{
    scripted_start("");
    screen_goto(1, 4);
    stream_write("keep this, lose that");
    screen_goto(11, 4);
    screen_set_attr(112);
    screen_clear_to_eol();
    EXPECT_EQ(text_at(1, 4, 12), "keep this,  ");
    EXPECT_EQ(attr_at(10, 4), 7);
    EXPECT_EQ(attr_at(11, 4), 112);
    EXPECT_EQ(attr_at(80, 4), 112);
    EXPECT_EQ(screen_col(), 11);
    screen_set_attr(7);
    screen_clear();
    EXPECT_EQ(attr_at(80, 4), 7);
    EXPECT_EQ(screen_col(), 1);
    EXPECT_EQ(screen_row(), 1);
}

TEST(Screen, CellAtTheCursorIsReadAndWrittenWithoutMovingIt)
{
    scripted_start("");
    screen_goto(7, 9);
    screen_write_at_cursor('Q', 240);
    scrn_char cell = screen_read_at_cursor();
    EXPECT_EQ(cell.ch, 'Q');
    EXPECT_EQ(cell.attr, 240);
    EXPECT_EQ(screen_col(), 7);
    EXPECT_EQ(screen_row(), 9);
}

TEST(Screen, CopyOutAndBackRestoresAllCells)
{
    scripted_start("");
    screen_goto(79, 25);
    screen_write_at_cursor('#', 0x8F);
    screen_type copy;
    screen_copy_out(copy);
    screen_clear();
    screen_copy_in(copy);
    EXPECT_EQ(std::memcmp(copy, video_page_memory(0), sizeof copy), 0);
    // The comparison above shows only that the page equals the copy; this marked cell shows that
    // copying out had picked up the contents.
    EXPECT_EQ(attr_at(79, 25), 0x8F);
    EXPECT_EQ(sizeof(screen_type), 4000u);
}

} // namespace

/*
 * Checks text output on the emulated screen through its two paths, stream and console. They differ
 * in two ways: a stream newline also returns to column 1 where the console's keeps the column, and
 * the stream keeps the attribute already in a cell where the console writes the current one. A
 * table covers cursor motion and bells; the other tests look at cells, scrolling and formatted
 * output.
 */
#include "platform/screen.h"
#include "platform/scripted.h"
#include "platform/teletype.h"
#include "support/case_name.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

struct teletype_case {
    const char* name;
    int start_col, start_row;
    const char* text;
    bool console; // console output instead of stream output
    int end_col, end_row;
    int bells;
};

// Where the cursor ends after each control character, on both output paths.
const teletype_case motion_cases[] = {
    {"stream newline is CR LF", 10, 5, "\n", false, 1, 6, 0},
    {"console LF keeps the column", 10, 5, "\n", true, 10, 6, 0},
    {"CR returns to column 1", 10, 5, "\r", false, 1, 5, 0},
    {"backspace moves left", 10, 5, "\b", false, 9, 5, 0},
    {"backspace stops at column 1", 1, 5, "\b\b", true, 1, 5, 0},
    {"BEL rings and stays", 10, 5, "\a", false, 10, 5, 1},
    {"BEL through console output", 10, 5, "\a\a", true, 10, 5, 2},
    {"a character advances", 10, 5, "x", false, 11, 5, 0},
    {"column 80 wraps to the next row", 80, 5, "x", false, 1, 6, 0},
    {"the menu's trailing backspaces", 1, 25, "< >\b\b", true, 2, 25, 0},
};

// The menu case shows how the moves add up: "< >" takes the cursor from column 1 to 4, and two
// backspaces bring it to 2, on the blank between the brackets.
class TeletypeMotion : public testing::TestWithParam<teletype_case> { };

TEST_P(TeletypeMotion, CursorEndsWhereATeletypeWould)
{
    const teletype_case& c = GetParam();
    scripted_start("");
    screen_goto(c.start_col, c.start_row);
    (c.console ? console_write : stream_write)(c.text);
    EXPECT_EQ(screen_col(), c.end_col);
    EXPECT_EQ(screen_row(), c.end_row);
    EXPECT_EQ(scripted_bells(), c.bells);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeletypeMotion, testing::ValuesIn(motion_cases), case_name());

TEST(TeletypeCells, StreamKeepsTheCellAttributeConsoleWritesTheCurrentOne)
{
    scripted_start("");
    // Page memory is indexed from 0 with the row first, so [4][9] is column 10 of row 5. Writing
    // it directly gives the cells an attribute other than the current one.
    video_page_memory(0)[4][9] = {' ', 112};
    video_page_memory(0)[4][10] = {' ', 112};
    screen_set_attr(7);
    screen_goto(10, 5);
    stream_write("a");
    console_write("b");
    EXPECT_EQ(char_at(10, 5), 'a');
    EXPECT_EQ(attr_at(10, 5), 112);
    EXPECT_EQ(char_at(11, 5), 'b');
    EXPECT_EQ(attr_at(11, 5), 7);
}

TEST(TeletypeCells, ControlCharactersWriteNoCell)
{
    scripted_start("");
    screen_goto(5, 3);
    stream_write("\a\b\r");
    console_write("\a\b\r\n");
    // The console's line feed moves on to row 4, so both rows are checked for stray characters.
    EXPECT_EQ(row_text(3), std::string(80, ' '));
    EXPECT_EQ(row_text(4), std::string(80, ' '));
}

TEST(TeletypeScroll, WritingTheLastCellScrollsTheScreenUp)
{
    scripted_start("");
    screen_goto(1, 1);
    stream_write("top");
    screen_goto(1, 2);
    stream_write("second");
    screen_goto(80, 25);
    // Filling the last cell wraps past row 25 and scrolls at once: the z ends in row 24, "second"
    // rises to row 1 and "top" is lost.
    console_write("z");
    EXPECT_EQ(text_at(1, 1, 6), "second");
    EXPECT_EQ(char_at(80, 24), 'z');
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(screen_row(), 25);
    EXPECT_EQ(screen_col(), 1);
}

TEST(TeletypeScroll, LineFeedOnTheLastRowScrolls)
{
    scripted_start("");
    screen_goto(3, 25);
    stream_write("last");
    stream_write("\n");
    EXPECT_EQ(text_at(3, 24, 4), "last");
    EXPECT_EQ(screen_row(), 25);
}

TEST(TeletypeFormat, PrintfFormatsOntoEitherPathWithADecimalPoint)
{
    scripted_start("");
    screen_goto(1, 1);
    // The width of 10 pads 621.37 with four blanks; with the bar and 1.000 that makes 16
    // characters, so the console text below starts in column 17.
    stream_printf("%10.2f|%5.3f", 621.371192, 1.0);
    EXPECT_EQ(text_at(1, 1, 16), "    621.37|1.000");
    screen_set_attr(15);
    console_printf("%-4d!", 42);
    EXPECT_EQ(text_at(17, 1, 5), "42  !");
    EXPECT_EQ(attr_at(17, 1), 15);
}

} // namespace

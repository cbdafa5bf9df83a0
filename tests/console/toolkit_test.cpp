/*
 * Exercises the console helpers directly on the emulated screen: highlighting, reverse and stream
 * output, the bell, the command line, typed-ahead keys and saving the screen. The tests set up
 * cells, cursor or keys in a scripted session, call a helper, and then read characters, attributes
 * and cursor back. Several check the cursor as well, because callers rely on where a helper leaves
 * it.
 */
#include "console/console.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "platform/teletype.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct highlight_case {
    const char* name;
    void (*routine)(int, int, int);
    unsigned char before;
    unsigned char after;
};

// Blink adds 128 to the attribute and brightness adds 8, so 7 becomes 135 or 15, and repeating a
// blink changes nothing. The reverse routines replace the whole attribute instead: 240 becomes 112
// or 7, losing the blink.
const highlight_case highlight_cases[] = {
    {"do_blink on normal", do_blink, 7, 135},
    {"do_blink on reverse", do_blink, 112, 240},
    {"do_blink twice is once", do_blink, 240, 240},
    {"un_blink on blinking reverse", un_blink, 240, 112},
    {"un_blink on blinking normal", un_blink, 135, 7},
    {"do_intens on normal", do_intens, 7, 15},
    {"un_intens on bright", un_intens, 15, 7},
    {"un_intens on normal", un_intens, 7, 7},
    {"do_revers drops the blink", do_revers, 240, 112},
    {"un_revers always normal", un_revers, 240, 7},
};

TEST(Highlight, EachRoutineSetsTheAttributeAndKeepsTheCharacters)
{
    for (const highlight_case& c : highlight_cases) {
        scripted_start("");
        // Five cells are prepared but the run covers just columns 11 to 13, so columns 10 and 14
        // catch a run that is one cell too long or misplaced. Page memory counts from 0, hence
        // index 5 for row 6.
        for (int col = 10; col <= 14; ++col)
            video_page_memory(0)[5][col - 1] = {static_cast<unsigned char>('a' + col), c.before};
        c.routine(11, 6, 3);
        EXPECT_EQ(attr_at(10, 6), c.before) << c.name;
        for (int col = 11; col <= 13; ++col) {
            EXPECT_EQ(attr_at(col, 6), c.after) << c.name << " column " << col;
            EXPECT_EQ(char_at(col, 6), 'a' + col) << c.name;
        }
        EXPECT_EQ(attr_at(14, 6), c.before) << c.name;
        EXPECT_EQ(screen_col(), 13) << c.name << ": the cursor rests on the last cell";
        EXPECT_EQ(screen_row(), 6) << c.name;
    }
}

TEST(Highlight, AnEmptyRunTouchesNothingAndLeavesTheCursor)
{
    scripted_start("");
    // A run with cells would move the cursor, so its staying here shows that an empty one returns
    // without acting.
    screen_goto(40, 20);
    do_revers(5, 5, 0);
    do_blink(5, 5, -2);
    EXPECT_EQ(attr_at(5, 5), 7);
    EXPECT_EQ(screen_col(), 40);
    EXPECT_EQ(screen_row(), 20);
}

TEST(Toolkit, RevPrintfIsReverseVideoAndLeavesAttribute7)
{
    scripted_start("");
    // Starting from 112 shows that rev_printf ends by setting 7 and does not restore the earlier
    // attribute.
    screen_set_attr(112);
    screen_goto(1, 25);
    // The text fills columns 1 to 17 and leaves the cursor in 18; the two backspaces bring it to
    // 16 without erasing the bracket.
    rev_printf("SELECT: <W>l  < >\b\b");
    EXPECT_EQ(screen_attr(), 7);
    EXPECT_EQ(text_at(1, 25, 18), "SELECT: <W>l  < > ");
    EXPECT_EQ(attr_at(1, 25), 112);
    EXPECT_EQ(attr_at(17, 25), 112);
    EXPECT_EQ(attr_at(18, 25), 7);
    EXPECT_EQ(screen_col(), 16) << "the cursor waits between the brackets";
}

TEST(Toolkit, RevPrintfTakesNoFormat)
{
    scripted_start("");
    screen_goto(1, 25);
    // Treated as a format, the double percent sign would shrink to one and the others would fetch
    // missing arguments.
    rev_printf("100%d %s%%");
    EXPECT_EQ(text_at(1, 25, 11), "100%d %s%% ");
}

TEST(Toolkit, StreamOutputOverReversedCellsStaysReversed)
{
    scripted_start("");
    do_revers(3, 14, 10);
    screen_goto(3, 14);
    stream_printf("%10.2f", 1000.0);
    EXPECT_EQ(text_at(3, 14, 10), "   1000.00");
    for (int col = 3; col <= 12; ++col)
        EXPECT_EQ(attr_at(col, 14), 112);
}

// The keys ring at every return to the main menu, at a refused value and at a wrong key.
TEST(Toolkit, ASilencedBellRingsNowhereInTheProgram)
{
    const std::string keys = "AF9" + enter + "x" + enter + "S" + escape + "V";
    set_bell(false);
    run_program(keys);
    int silenced = scripted_bells();
    // The setting outlives a program run, so it is switched back on here for the tests that follow
    // as well.
    set_bell(true);
    run_program(keys);
    EXPECT_EQ(silenced, 0);
    // Proves that the same keys do ask for the bell, without which the silent run would mean
    // nothing.
    EXPECT_GE(scripted_bells(), 5);
}

TEST(Toolkit, BeepRingsWithoutTouchingScreenOrCursor)
{
    scripted_start("");
    screen_goto(33, 12);
    screen_type before;
    screen_copy_out(before);
    beep();
    EXPECT_EQ(scripted_bells(), 1);
    EXPECT_EQ(std::memcmp(before, video_page_memory(0), sizeof before), 0);
    EXPECT_EQ(screen_col(), 33);
    EXPECT_EQ(screen_row(), 12);
}

TEST(Toolkit, ClrCmdLineBlanksRow25InAttribute7)
{
    scripted_start("");
    screen_goto(1, 25);
    rev_printf("a menu that was there");
    screen_goto(1, 24);
    stream_write("row 24 stays");
    clr_cmd_line();
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(attr_at(col, 25), 7);
    EXPECT_EQ(text_at(1, 24, 12), "row 24 stays");
    EXPECT_EQ(screen_col(), 1);
    EXPECT_EQ(screen_row(), 25);
}

TEST(Toolkit, ClrKybrdDiscardsTypedAheadKeysExtendedOnesWhole)
{
    scripted_start("n");
    // These keys are already waiting, while "n" arrives at a later read. Discarding half of the
    // extended key would leave its 72 behind.
    scripted_type_ahead("a" + extended(72) + "b");
    clr_kybrd();
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(key_read(), 'n') << "the key typed later is still read";
    // With nothing waiting the call has to return at once and not wait for a key.
    clr_kybrd();
    EXPECT_EQ(scripted_keys_left(), 0u);
}

TEST(Toolkit, PushAndPopBringBackEveryCellButNotTheCursor)
{
    scripted_start("");
    screen_goto(1, 8);
    rev_printf("<A>NTENNA");
    do_blink(1, 8, 3);
    screen_goto(20, 20);
    push_scrn();
    EXPECT_EQ(screen_col(), 1) << "saving resets the window, which homes the cursor";
    EXPECT_EQ(screen_row(), 1);
    screen_type before;
    screen_copy_out(before);
    // A different attribute makes the clear change attributes as well as characters, so the pop
    // must bring back both.
    screen_set_attr(0x1F);
    screen_clear();
    screen_goto(50, 10);
    console_write("viewer text");
    screen_set_attr(7);
    pop_scrn();
    EXPECT_EQ(std::memcmp(before, video_page_memory(0), sizeof before), 0);
    EXPECT_EQ(attr_at(2, 8), 240);
    EXPECT_EQ(screen_col(), 61) << "the cursor stays where the output left it";
    // The saved screen is a copy that a pop does not use up.
    pop_scrn();
    EXPECT_EQ(std::memcmp(before, video_page_memory(0), sizeof before), 0) << "a second pop restores again";
}

} // namespace

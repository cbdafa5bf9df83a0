/*
 * Checks the command line in row 25 at the moment the program waits for a key: its text, how far
 * the reverse video reaches and where the cursor stands. The keys lead from the main menu to a
 * selector or prompt, the record_wait hook stores what the screen shows in last_wait, and
 * waiting_after hands that to the test.
 */
#include "entry_run.h"

#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

namespace {

struct waiting_line {
    std::string text;
    int reverse_cells = 0; // from column 1 in attribute 112, the rest in 7
    int cursor_col = 0;
    int cursor_row = 0;
};

// The hook takes no arguments and returns nothing, so its reading passes through this variable.
waiting_line last_wait;

void record_wait()
{
    last_wait.text = row_text(25);
    last_wait.reverse_cells = 0;
    while (last_wait.reverse_cells < screen_cols && attr_at(last_wait.reverse_cells + 1, 25) == 112)
        ++last_wait.reverse_cells;
    for (int col = last_wait.reverse_cells + 1; col <= screen_cols; ++col) {
        // A stray attribute turns the count negative, which can equal no text length, and names
        // the column: a wrong cell in column 40 gives -40. With several, the last one stays.
        if (attr_at(col, 25) != 7)
            last_wait.reverse_cells = -col;
    }
    last_wait.cursor_col = screen_col();
    last_wait.cursor_row = screen_row();
}

// The command line where the keys run out, at the wait for the next key.
waiting_line waiting_after(const std::string& keys)
{
    // Clears the previous reading, so a run that reaches no wait fails on an empty text.
    last_wait = {};
    run_program(keys, record_wait);
    return last_wait;
}

struct prompt_case {
    std::string keys; // from the main menu
    std::string text; // shown in reverse video
    int cursor_col;
};

// SH shows its selector only once a frequency is stored; the second Enter returns to the main
// menu.
const std::string freq_given = "AF1\r\r";

// Selectors leave the cursor between their brackets; prompts leave it after one blank.
const prompt_case prompt_cases[] = {
    {"A", "SELECT:  Antenna System <E>ffective Field, <D>irection, <F>req, or <Enter>  < >", 78},
    {"AD", "ENTER Direction <Azimuth Degrees>:", 36},
    {"AF", "ENTER FREQ <0.54 to 1.70 mHz> :", 33},
    {"AE", "SELECT:  Antenna Syustem Effective Field in mV/M at 1 <m>i, or <K>M?  < >", 72},
    {"AEm", "ENTER Effective Field in mV/M @ 1mi:", 38},
    {"AEK", "ENTER Effecltive Field in mV/M @ 1km:", 39},
    {"S", "SELECT:  Vertical Structure <L>oc, <H>ght, <D>ist, <E>fficiency or <Enter>  < >", 78},
    {"SL", "ENTER Location/Description:", 29},
    {"SE", "ENTER Estimated Efficiency <0.1 to 1.0>:", 42},
    {"SD", "SELECT:  Distance in m<i>, <F>t, <k>m, <M>?  < >", 47},
    {"SDi", "ENTER Distance to Structure in miles:", 39},
    {"SDF", "ENTER Distance to Structure in feet:", 38},
    {"SDk", "ENTER Distance to Structure in kilometers:", 44},
    {"SDM", "ENTER Distance to Structure in meters:", 40},
    {freq_given + "SH", "SELECT:  <W>l, <F>t, <M>, or <D>eg  < >", 38},
    {freq_given + "SHw", "ENTER Structure Height in wavelengths:", 40},
    {freq_given + "SHF", "ENTER Structure Height in feet:", 33},
    {freq_given + "SHm", "ENTER Structure Height in meters:", 35},
    {freq_given + "SHD", "ENTER Structure Height in degrees:", 36},
    {"a", "SELECT:  Antenna System <E>ffective Field, <D>irection, <F>req, or <Enter>  < >", 78},
    {"s", "SELECT:  Vertical Structure <L>oc, <H>ght, <D>ist, <E>fficiency or <Enter>  < >", 78},
};

TEST(EntryCommandLine, ShowsEachSelectorAndPromptInReverseVideoWithTheCursorWhereTypingGoes)
{
    for (const prompt_case& c : prompt_cases) {
        SCOPED_TRACE("keys \"" + c.keys + "\"");
        waiting_line line = waiting_after(c.keys);
        EXPECT_EQ(line.text, padded_row(c.text));
        EXPECT_EQ(line.reverse_cells, static_cast<int>(c.text.size()));
        EXPECT_EQ(line.cursor_col, c.cursor_col);
        EXPECT_EQ(line.cursor_row, 25);
    }
}

TEST(EntryCommandLine, TypedValueEchoesAfterThePromptInAttribute7)
{
    waiting_line line = waiting_after("AEK1000");
    // The prompt fills columns 1 to 37, a blank follows, and 1000 takes 39 to 42, which leaves the
    // cursor in 43. A count of 37 also proves that columns 38 onwards are in attribute 7.
    EXPECT_EQ(line.text, padded_row("ENTER Effecltive Field in mV/M @ 1km: 1000"));
    EXPECT_EQ(line.reverse_cells, 37);
    EXPECT_EQ(line.cursor_col, 43);
}

} // namespace

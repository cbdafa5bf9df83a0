/*
 * Types values into the program through tmux and checks the cells they fill on rows 14 and 22, on
 * screen and in a save. The tests follow one rule: send a key, then wait until row 25 or a cell
 * shows what that key leads to before sending the next. enter_value chains these waits for one
 * entry and ends back in the sub-menu, from which a bare Enter returns to the main menu. saved_row
 * has to start from that main menu and waits for it again after the save.
 */
#include "support/expected_form.h"
#include "support/files.h"
#include "support/terminal_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The beginnings of row 25 that tell one state from the next. A wait is useful only if its text
// differs from the line shown before it; otherwise it succeeds at once on the old screen.
const std::string antenna_menu = "SELECT:  Antenna System <E>ffective Field";
const std::string structure_menu = "SELECT:  Vertical Structure <L>oc";

// Columns and rows count from 1 as on the terminal, while substr counts from 0, so column 10
// starts at index 9.
std::string shown_at(const shown_screen& screen, int col, int row, int length)
{
    return screen.row_text(row).substr(col - 1, length);
}

// Waits until the text shows at its column, so that no key is sent before the program
// asks for it: a sub-menu throws away keys typed ahead of it.
bool shows(tmux_session& s, int col, int row, const std::string& text)
{
    return s.wait_for(
        [&](const shown_screen& screen) { return shown_at(screen, col, row, text.size()) == text; });
}

// Presses each key in turn, waiting for the command line to begin with the text paired with it, then
// types `text` and Enter and waits for `menu` to come back.
bool enter_value(tmux_session& s, const std::vector<std::pair<std::string, std::string>>& keys_and_prompts,
    const std::string& text, const std::string& menu)
{
    // A prompt that does not come ends the entry before the text is typed, so the text cannot land
    // in some other menu.
    for (const auto& [key, prompt] : keys_and_prompts) {
        s.send_keys(key);
        if (!shows(s, 1, 25, prompt))
            return false;
    }
    // With an empty text Enter goes alone, which is how the efficiency is cleared below.
    s.send_text(text);
    s.send_keys("Enter");
    return shows(s, 1, 25, menu);
}

// Saves the screen to a file of a new directory and returns the file's row, without its line end.
std::string saved_row(tmux_session& s, int row)
{
    const std::string dir = make_temp_dir();
    const std::string name = dir + "/form.txt";
    s.send_keys("D");
    if (!s.wait_for_text(25, "SAVE TO <DR:FILENAME.EXT>: "))
        return "no save prompt";
    s.send_text(name);
    s.send_keys("Enter");
    if (!shows(s, 1, 25, main_menu))
        return "no main menu after the save";
    // The main menu is the sign that the save is over, so the file is read only now, and before
    // its directory goes.
    const std::string file = read_file(name);
    remove_dir(dir);
    // Each of the 24 rows takes 80 columns and a line end of two bytes, 24 * 82 = 1968 bytes in
    // all. Row 22 therefore starts at byte 21 * 82 = 1722.
    if (file.size() != 24u * 82u)
        return "a file of " + std::to_string(file.size()) + " bytes";
    return file.substr((row - 1) * 82, 80);
}

const std::string frequency_prompt = "ENTER FREQ <0.54 to 1.70 mHz> :";
const std::string height_selector = "SELECT:  <W>l, <F>t, <M>, or <D>eg  < >";

class EntryTerminal : public terminal_test { };

TEST_F(EntryTerminal, AShorterHeightAfterASevenCharacterOneLeavesNoStrayFeetDigit)
{
    tmux_session s(kelmovix_binary());
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    ASSERT_TRUE(enter_value(s, {{"A", antenna_menu}, {"F", frequency_prompt}}, "0.54", antenna_menu));
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    ASSERT_TRUE(enter_value(s,
        {{"S", structure_menu}, {"H", height_selector}, {"F", "ENTER Structure Height in feet:"}}, "1000",
        structure_menu));
    // The cell's borders stand in columns 10 and 19. 1000.00 fills columns 12 to 18 and 455.20
    // ends in column 17, so a digit left over from the longer number would show as 455.200.
    EXPECT_EQ(shown_at(s.last(), 10, 22, 10), "| 1000.00|") << "seven characters, the last in column 18";
    ASSERT_TRUE(enter_value(s, {{"H", height_selector}, {"W", "ENTER Structure Height in wavelengths:"}},
        "0.25", structure_menu));
    // The height in feet follows the frequency: a quarter wave is 245.81 feet at 1.000 in the last
    // test, and 245.81 / 0.54 = 455.20.
    EXPECT_EQ(shown_at(s.last(), 10, 22, 10), "| 455.20 |");
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    EXPECT_EQ(saved_row(s, 22).substr(0, 37), "|  0.250 | 455.20 | 138.75 |  90.00 |");
}

TEST_F(EntryTerminal, ClearingTheEfficiencyBlanksTheEstimateOnScreenAndInASave)
{
    tmux_session s(kelmovix_binary());
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    ASSERT_TRUE(enter_value(s, {{"A", antenna_menu}, {"F", frequency_prompt}}, "1", antenna_menu));
    // Prompts are matched letter for letter, so their spelling here has to be the program's own.
    ASSERT_TRUE(
        enter_value(s, {{"E", "SELECT:  Antenna Syustem Effective Field"}, {"K", "ENTER Effecltive Field"}},
            "1000", antenna_menu));
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    ASSERT_TRUE(enter_value(s,
        {{"S", structure_menu}, {"H", height_selector}, {"W", "ENTER Structure Height in wavelengths:"}},
        "0.25", structure_menu));
    ASSERT_TRUE(enter_value(
        s, {{"D", "SELECT:  Distance in m<i>"}, {"K", "ENTER Distance to Structure"}}, "1", structure_menu));
    ASSERT_TRUE(enter_value(s, {{"E", "ENTER Estimated Efficiency"}}, "0.5", structure_menu));
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 56, 14, "    23.15 "));
    ASSERT_TRUE(shows(s, 1, 25, main_menu));

    // The empty entry replaces the 0.5 typed before, so the estimate already on the screen has to
    // go as well.
    ASSERT_TRUE(
        enter_value(s, {{"S", structure_menu}, {"E", "ENTER Estimated Efficiency"}}, "", structure_menu));
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    EXPECT_EQ(shown_at(s.last(), 71, 22, 6), "      ");
    // Columns 54 to 80: borders in 54, 67 and 80 with 12 blanks between them.
    EXPECT_EQ(shown_at(s.last(), 54, 14, 27), "|            |            |");
    // The text of a blank cell is the same in normal and reverse video, so the attribute is
    // checked apart from it.
    for (int col : {56, 69})
        EXPECT_TRUE(s.last().cell(col, 14).in_reverse_video())
            << "column " << col << " stays in reverse video";
    // Index 53 is column 54, so this is the same stretch as on the screen.
    EXPECT_EQ(saved_row(s, 14).substr(53, 27), "|            |            |");
}

TEST_F(EntryTerminal, TypicalCalculationAfterARefusedFrequencyFillsEveryCellAndTheEstimate)
{
    tmux_session s(kelmovix_binary());
    ASSERT_TRUE(shows(s, 1, 25, main_menu));

    s.send_keys("A");
    ASSERT_TRUE(shows(s, 1, 25, antenna_menu));
    EXPECT_TRUE(s.last().cell(1, 8).blink) << "<A> blinks while the antenna sub-menu runs";
    s.send_keys("F");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER FREQ <0.54 to 1.70 mHz> :"));
    // 2 lies above the upper limit of 1.70, so the entry has to be refused.
    s.send_text("2");
    s.send_keys("Enter");
    // No key is sent between the notice and the menu: the notice has to go by itself.
    ASSERT_TRUE(shows(s, 1, 25, "!!! FREQUENCY range is 0.54 to 1.70 mHz !!!"));
    ASSERT_TRUE(shows(s, 1, 25, antenna_menu)) << "the sub-menu comes back after the notice";
    s.send_keys("F");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER FREQ <0.54 to 1.70 mHz> :"));
    s.send_text("1");
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 43, 14, "1.000"));
    ASSERT_TRUE(shows(s, 1, 25, antenna_menu));
    s.send_keys("E");
    ASSERT_TRUE(shows(s, 1, 25, "SELECT:  Antenna Syustem Effective Field"));
    s.send_keys("K");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER Effecltive Field in mV/M @ 1km:"));
    s.send_text("1000");
    s.send_keys("Enter");
    // 1000 at 1 km is 1000 / 1.609344 = 621.37 at 1 mile.
    ASSERT_TRUE(shows(s, 3, 14, "    621.37"));
    EXPECT_EQ(shown_at(s.last(), 16, 14, 10), "   1000.00");
    ASSERT_TRUE(shows(s, 1, 25, antenna_menu));
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 1, 25, main_menu));
    EXPECT_FALSE(s.last().cell(1, 8).blink) << "<A> stops blinking with the sub-menu";

    s.send_keys("S");
    ASSERT_TRUE(shows(s, 1, 25, structure_menu));
    s.send_keys("H");
    ASSERT_TRUE(shows(s, 1, 25, "SELECT:  <W>l, <F>t, <M>, or <D>eg  < >"));
    s.send_keys("W");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER Structure Height in wavelengths:"));
    s.send_text("0.25");
    s.send_keys("Enter");
    // A quarter wave is 0.25 * 360 = 90 degrees, and 245.81 feet * 0.3048 = 74.92 metres.
    ASSERT_TRUE(shows(s, 1, 22, "|  0.250 | 245.81 |  74.92 |  90.00 |"));
    ASSERT_TRUE(shows(s, 1, 25, structure_menu));
    s.send_keys("D");
    ASSERT_TRUE(shows(s, 1, 25, "SELECT:  Distance in m<i>, <F>t, <k>m, <M>?  < >"));
    s.send_keys("K");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER Distance to Structure in kilometers:"));
    s.send_text("1");
    s.send_keys("Enter");
    // 1 km is 0.62 miles or 3280.8 feet; the cell at column 55 gives it as kilometres and metres.
    ASSERT_TRUE(shows(s, 39, 22, " 0.62/3280.8 "));
    EXPECT_EQ(shown_at(s.last(), 55, 22, 13), " 1.00/1000.0 ");
    ASSERT_TRUE(shows(s, 1, 25, structure_menu));
    s.send_keys("E");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER Estimated Efficiency <0.1 to 1.0>:"));
    s.send_text("0.5");
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 71, 22, " 0.500"));
    ASSERT_TRUE(shows(s, 1, 25, structure_menu));
    s.send_keys("Enter");
    ASSERT_TRUE(shows(s, 1, 25, main_menu));

    // The values are checked again together on one screen, because a later entry or the return to
    // the main menu could have overwritten a cell that was right before.
    const shown_screen& screen = s.last();
    EXPECT_EQ(shown_at(screen, 3, 14, 10), "    621.37");
    EXPECT_EQ(shown_at(screen, 16, 14, 10), "   1000.00");
    EXPECT_EQ(shown_at(screen, 43, 14, 5), "1.000");
    EXPECT_EQ(shown_at(screen, 1, 22, 37), "|  0.250 | 245.81 |  74.92 |  90.00 |");
    EXPECT_EQ(shown_at(screen, 39, 22, 13), " 0.62/3280.8 ");
    EXPECT_EQ(shown_at(screen, 55, 22, 13), " 1.00/1000.0 ");
    EXPECT_EQ(shown_at(screen, 71, 22, 6), " 0.500");
    // The two estimates differ by the miles to kilometres ratio: 37.26 / 1.609344 = 23.15.
    EXPECT_EQ(shown_at(screen, 56, 14, 10), "    23.15 ") << "the estimate at 1 mile";
    EXPECT_EQ(shown_at(screen, 69, 14, 10), "    37.26 ") << "the estimate at 1 km";
    for (int col : {3, 16, 43, 56, 69}) {
        EXPECT_TRUE(screen.cell(col, 14).in_reverse_video()) << "column " << col << " stays in reverse video";
    }
    for (int col : {3, 12, 21, 30, 39, 55, 71}) {
        EXPECT_TRUE(screen.cell(col, 22).in_reverse_video()) << "column " << col << " stays in reverse video";
    }
}

} // namespace

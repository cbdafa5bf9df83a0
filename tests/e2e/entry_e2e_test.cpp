#include "support/tmux_session.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string main_menu = "SELECT: <A>ntenna or <S>tructure Data";
const std::string antenna_menu = "SELECT:  Antenna System <E>ffective Field";
const std::string structure_menu = "SELECT:  Vertical Structure <L>oc";

std::string shown_at(const shown_screen& screen, int col, int row, int length)
{
    return screen.row_text(row).substr(col - 1, length);
}

// Waits until the text shows at its column, so that no key is sent before the program
// asks for it: a sub-menu throws away keys typed ahead of it.
bool shows(tmux_session& s, int col, int row, const std::string& text)
{
    return s.wait_for([&](const shown_screen& screen) { return shown_at(screen, col, row, text.size()) == text; });
}

TEST(EntryTerminal, TypicalCalculationAfterARefusedFrequencyFillsEveryCellAndTheEstimate)
{
    if (!tmux_available())
        GTEST_SKIP() << "tmux is not installed";
    tmux_session s(kelmovix_binary());
    ASSERT_TRUE(shows(s, 1, 25, main_menu));

    s.send_keys("A");
    ASSERT_TRUE(shows(s, 1, 25, antenna_menu));
    EXPECT_TRUE(s.last().cell(1, 8).blink) << "<A> blinks while the antenna sub-menu runs";
    s.send_keys("F");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER FREQ <0.54 to 1.70 mHz> :"));
    s.send_text("2");
    s.send_keys("Enter");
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
    ASSERT_TRUE(shows(s, 1, 22, "|  0.250 | 245.81 |  74.92 |  90.00 |"));
    ASSERT_TRUE(shows(s, 1, 25, structure_menu));
    s.send_keys("D");
    ASSERT_TRUE(shows(s, 1, 25, "SELECT:  Distance in m<i>, <F>t, <k>m, <M>?  < >"));
    s.send_keys("K");
    ASSERT_TRUE(shows(s, 1, 25, "ENTER Distance to Structure in kilometers:"));
    s.send_text("1");
    s.send_keys("Enter");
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

    const shown_screen& screen = s.last();
    EXPECT_EQ(shown_at(screen, 3, 14, 10), "    621.37");
    EXPECT_EQ(shown_at(screen, 16, 14, 10), "   1000.00");
    EXPECT_EQ(shown_at(screen, 43, 14, 5), "1.000");
    EXPECT_EQ(shown_at(screen, 1, 22, 37), "|  0.250 | 245.81 |  74.92 |  90.00 |");
    EXPECT_EQ(shown_at(screen, 39, 22, 13), " 0.62/3280.8 ");
    EXPECT_EQ(shown_at(screen, 55, 22, 13), " 1.00/1000.0 ");
    EXPECT_EQ(shown_at(screen, 71, 22, 6), " 0.500");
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

#include "platform/palette.h"

#include <gtest/gtest.h>

namespace {

struct look_case {
    unsigned char attr;
    bool sixteen, can_blink;
    int fg, bg;
    bool bold, blink, underline;
};

// PC attribute bytes on a colour terminal, in ANSI colour numbers.
const look_case colour_cases[] = {
    {7, true, true, 7, 0, false, false, false},     // grey on black
    {112, true, true, 0, 7, false, false, false},   // reverse video
    {240, true, true, 0, 7, false, true, false},    // blinking reverse
    {240, true, false, 0, 7, false, false, true},   // no blink: underlined instead
    {15, true, true, 15, 0, false, false, false},   // bright white by colour
    {15, false, true, 7, 0, true, false, false},    // bright white by bold
    {1, true, true, 4, 0, false, false, false},     // PC blue is ANSI 4
    {0x1E, true, true, 11, 4, false, false, false}, // yellow (bright brown) on blue
    {0x43, true, true, 6, 1, false, false, false},  // cyan on red
};

TEST(Palette, ColourAttributesMapToAnsiColours)
{
    for (const look_case& c : colour_cases) {
        cell_look look = colour_look(c.attr, c.sixteen, c.can_blink);
        EXPECT_EQ(look.fg, c.fg) << int(c.attr);
        EXPECT_EQ(look.bg, c.bg) << int(c.attr);
        EXPECT_EQ(look.bold, c.bold) << int(c.attr);
        EXPECT_EQ(look.blink, c.blink) << int(c.attr);
        EXPECT_EQ(look.underline, c.underline) << int(c.attr);
        EXPECT_FALSE(look.reverse);
    }
}

TEST(Palette, MonochromeDrawsAsTheMonochromeAdapter)
{
    cell_look normal = mono_look(7, true);
    EXPECT_FALSE(normal.reverse || normal.underline || normal.bold || normal.blink || normal.invisible);
    EXPECT_TRUE(mono_look(112, true).reverse);
    EXPECT_TRUE(mono_look(1, true).underline);
    EXPECT_TRUE(mono_look(15, true).bold);
    EXPECT_TRUE(mono_look(0, true).invisible);
    cell_look blinking = mono_look(240, true);
    EXPECT_TRUE(blinking.reverse && blinking.blink);
    EXPECT_TRUE(mono_look(135, false).underline);
}

} // namespace

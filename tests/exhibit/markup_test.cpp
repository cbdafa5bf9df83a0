// Text into markup: nothing typed can open an element, close an attribute or carry a character
// HTML may not hold, and what is allowed comes through unchanged.
#include "exhibit/markup.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// U+FFFD, the replacement character, written as its three UTF-8 bytes.
const std::string fffd = "\xEF\xBF\xBD";

struct escape_case {
    const char* label;
    std::string text, escaped;
};

TEST(MarkupEscaped, LeavesNoMarkupAndNoUnwelcomeCharacter)
{
    // Malformed input is replaced byte by byte, so a surrogate's three bytes give three U+FFFD,
    // while a well-formed but unwelcome character gives one: the two bytes C2 9B become a single
    // U+FFFD. An ampersand is escaped even when it already begins an entity, so &amp; becomes
    // &amp;amp;. The NUL row passes its length because a string built from a plain literal would
    // end at the NUL.
    const escape_case cases[] = {
        {"plain text", "Water tank 2", "Water tank 2"},
        {"markup characters", "<b a=\"x\" c='y'>&amp;", "&lt;b a=&quot;x&quot; c=&#39;y&#39;&gt;&amp;amp;"},
        {"a closing tag", "</title><script>", "&lt;/title&gt;&lt;script&gt;"},
        {"tab and line ends kept", "a\tb\r\nc", "a\tb\r\nc"},
        {"UTF-8 kept", "40\xC2\xB0 \xC2\xB5H \xE2\x80\x94 \xF0\x9F\x93\xA1",
            "40\xC2\xB0 \xC2\xB5H \xE2\x80\x94 \xF0\x9F\x93\xA1"},
        {"C0 controls and DEL", std::string("a\x01\x1b[0m\x7f", 7), "a" + fffd + fffd + "[0m" + fffd},
        {"a NUL", std::string("a\0b", 3), "a" + fffd + "b"},
        {"a C1 control in UTF-8",
            "\xC2\x9B"
            "31m",
            fffd + "31m"},
        {"a noncharacter", "x\xEF\xBF\xBEy", "x" + fffd + "y"},
        {"a lone continuation byte", "a\x80z", "a" + fffd + "z"},
        {"a sequence cut short at the end", "a\xE2\x80", "a" + fffd + fffd},
        {"an overlong slash", "\xC0\xAF", fffd + fffd},
        {"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
    };
    for (const escape_case& c : cases)
        EXPECT_EQ(markup_escaped(c.text), c.escaped) << c.label;
}

// Two decimals for finite values, with no minus sign left on one that rounds to zero: -0.001 gives
// 0.00. NaN and both infinities become a plain 0, since none of them is a number in SVG.
TEST(MarkupNumber, IsFixedAndAlwaysANumber)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.345, "12.35"},
        {-0.001, "0.00"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {INFINITY, "0"},
        {-INFINITY, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markup_number(c.value), c.text) << c.value;
}

} // namespace

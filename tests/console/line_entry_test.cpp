/*
 * Feeds scripted keys to get_kybrd and checks what it leaves behind: the buffer, the echo on row
 * 25, the bells, the cursor and the count of unread keys. A table drives the editing rules, with a
 * new scripted session for each row, and a second test looks at the video attribute of the echo.
 * The cursor is placed just before the read, because the echo starts there.
 */
#include "console/console.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct entry_case {
    const char* name;
    std::string keys;
    int limit;
    std::string buffer; // the characters kept, before the blank fill
    std::string echoed; // what the screen shows from the start column
    int bells;
};

const std::string bs = "\b";

// With limit 3, "1239", backspace, "4" goes like this: 1, 2 and 3 are stored, 9 is refused with a
// bell, the backspace takes the 3 away and 4 fills its place, giving "124". Literals are split
// after a hex escape because a following b would be read as one more hex digit.
const entry_case entry_cases[] = {
    {"Enter on an empty line", enter, 10, "", "", 0},
    {"Escape discards what was typed", "12.5" + escape, 10, "", "12.5", 0},
    {"backspace edits", "ab" + bs + "c" + enter, 10, "ac", "ac", 0},
    {"backspace on an empty line does nothing", bs + bs + "x" + enter, 10, "x", "x", 0},
    {"a full buffer rings for more", "12345678901" + enter, 10, "1234567890", "1234567890", 1},
    {"backspace at a full buffer makes room", "1239" + bs + "4" + enter, 3, "124", "124", 1},
    {"an arrow on a line with room is nothing", "a" + extended(72) + "b" + enter, 10, "ab", "ab", 0},
    {"an arrow at a full buffer rings twice", "abc" + extended(72) + enter, 3, "abc", "abc", 2},
    {"control bytes are dropped",
        "a\t\x01\x1f"
        "b" +
            enter,
        10, "ab", "ab", 0},
    {"bytes above 127 are dropped",
        "a\x80\xff"
        "b" +
            enter,
        10, "ab", "ab", 0},
    {"byte 127 is kept", "a\x7f" + enter, 10, "a\x7f", "a\x7f", 0},
    {"a leading blank is kept", " 5" + enter, 10, " 5", " 5", 0},
    {"a limit of one", "xy" + enter, 1, "x", "x", 1},
};

TEST(GetKybrd, KeysBecomeABlankFilledBufferAndAnEcho)
{
    for (const entry_case& c : entry_cases) {
        scripted_start(c.keys);
        screen_goto(30, 25);
        char buffer[130];
        // The filler makes untouched bytes visible, so a missing blank or terminator fails the
        // comparison.
        std::memset(buffer, '#', sizeof buffer);
        get_kybrd(buffer, c.limit);
        std::string expected = c.buffer + std::string(c.limit - c.buffer.size(), ' ');
        EXPECT_EQ(std::string(buffer), expected) << c.name;
        EXPECT_EQ(buffer[c.limit], '\0') << c.name;
        // Twelve columns reach past the largest limit of 10, so a refused character that was
        // echoed anyway would show up here.
        EXPECT_EQ(text_at(30, 25, 12), c.echoed + std::string(12 - c.echoed.size(), ' ')) << c.name;
        EXPECT_EQ(scripted_bells(), c.bells) << c.name;
        EXPECT_EQ(screen_col(), 30 + static_cast<int>(c.echoed.size())) << c.name;
        EXPECT_EQ(scripted_keys_left(), 0u) << c.name;
    }
}

TEST(GetKybrd, EchoTakesTheAttributeOfTheCellsItWrites)
{
    scripted_start("ok" + enter);
    // This comes before screen_goto because highlighting moves the cursor.
    do_revers(10, 25, 1);
    screen_goto(10, 25);
    char buffer[11];
    get_kybrd(buffer, 10);
    EXPECT_EQ(attr_at(10, 25), 112);
    EXPECT_EQ(attr_at(11, 25), 7);
}

} // namespace

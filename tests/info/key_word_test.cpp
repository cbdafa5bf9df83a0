// The key word search inside the viewer, and its line entry.

#include "viewer_run.h"

#include "info/viewer.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/expected_form.h"
#include "support/program_run.h"
#include "support/repeated.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string alt_k = extended(scan_alt_k);

// Top line and highlighted screen row of each line found, in order.
using found_list = std::vector<std::pair<int, int>>;

found_list highlights()
{
    found_list found;
    for (const delay_seen& d : delays_seen()) {
        EXPECT_EQ(d.ms, 300);
        EXPECT_EQ(d.odd_cells, 0);
        EXPECT_EQ(d.reverse_rows.size(), 1u) << "top line " << d.top_line;
        // Row 0 stands in when no row was in reverse, so a failed check above does not go on to
        // read an empty vector.
        found.emplace_back(d.top_line, d.reverse_rows.empty() ? 0 : d.reverse_rows[0]);
    }
    return found;
}

void expect_text_area_normal()
{
    for (int row = 2; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), 7) << "col " << col << " row " << row;
}

// The key legend back on row 25 with the cursor on its blinking cell.
void expect_legend()
{
    EXPECT_EQ(text_at(14, 25, 6), "PRESS:");
    EXPECT_EQ(text_at(67, 25, 8), "Esc=Quit");
    EXPECT_EQ(attr_at(79, 25), 240);
    EXPECT_EQ(screen_cursor_col(), 79);
    EXPECT_EQ(screen_cursor_row(), 25);
}

// One search: the keys pressed before Alt-K, the word typed, and the pairs highlights() must
// return. The found list must not be empty, since the test reads its last entry.
struct search_case {
    const char* name;
    std::string before;
    std::string key_word;
    found_list found;
    // Keys at the continue prompts; a blank after each line found unless given.
    std::string at_prompts = "";
};

TEST(KeyWord, ShowsEachLineFoundInTurnThenEnds)
{
    // KELMOVIX stands on lines 0, 68, 119, 150 and 169; 57 is in line 159's text.
    const found_list kelmovix = {{0, 2}, {68, 2}, {119, 2}, {148, 4}, {148, 23}};
    const search_case cases[] = {
        {"small letters", "", "kelmovix", kelmovix},
        {"capitals", "", "KELMOVIX", kelmovix},
        {"mixed", "", "KelMoviX", kelmovix},
        {"from the top line on", repeated(extended(scan_down), 60), "kelmovix",
            {{68, 2}, {119, 2}, {148, 4}, {148, 23}}},
        {"a number finds its line, then the digits in the text", "", "57", {{57, 2}, {148, 13}}},
        {"leading zeros", "", "0057", {{57, 2}}},
        {"end's number: its blank row on the last page", "", "170", {{148, 24}}},
        {"a blank matches the top line at once, which stays", repeated(extended(scan_down), 5), " ", {{5, 2}},
            escape},
    };
    // Each line found waits at a prompt, so one blank per pair carries the search past its last
    // match and back to the paging keys. The keys then run out with the viewer still open, which
    // is why run_viewer gives false.
    for (const search_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string at_prompts = c.at_prompts;
        if (at_prompts.empty())
            at_prompts = repeated(" ", static_cast<int>(c.found.size()));
        EXPECT_FALSE(run_viewer(c.before + alt_k + c.key_word + enter + at_prompts));
        EXPECT_EQ(highlights(), c.found);
        EXPECT_EQ(viewer::now().line_count, c.found.back().first);
        EXPECT_EQ(row_text(2), article_line(c.found.back().first));
        // Opening the viewer rings twice, as the pager test shows with no keys at all; the search
        // accounts for the third bell.
        EXPECT_EQ(scripted_bells(), 3);
        expect_text_area_normal();
        expect_legend();
    }
}

TEST(KeyWord, NeverWrapsToLinesBeforeTheTop)
{
    // "reciprocity" is on lines 12 and 19 only.
    EXPECT_FALSE(run_viewer(extended(scan_end) + alt_k + "reciprocity" + enter));
    EXPECT_TRUE(delays_seen().empty());
    EXPECT_EQ(viewer::now().line_count, 148);
    EXPECT_EQ(row_text(2), article_line(148));
    EXPECT_EQ(scripted_bells(), 3);
    expect_legend();
}

TEST(KeyWord, ReadsNothingPastTheEndOfTheTextItIsGiven)
{
    // 30 lines and an unended last one where the text ends; more text lies beyond it.
    std::string body;
    // The NUL is added as a char, because a string literal would end at it and add nothing.
    for (int n = 0; n < 30; ++n)
        body += "line " + std::to_string(n) + '\0';
    body += "tail";
    // The key word "ilzz" straddles the limit: "il" ends the text given and "zz" lies just beyond
    // it. A search that compared even one word past the size would find a match and run a delay.
    std::string storage = body + "zz\0\3"s;
    scripted_start("ilzz" + enter);
    viewer::load_text(storage.data(), static_cast<long>(body.size()));
    // Called directly, without the viewer's own loop, because info_txt is not given a text to
    // show; the delays are therefore read from the scripted backend and not from delays_seen().
    viewer::key_word();
    EXPECT_TRUE(scripted_delays().empty());
}

TEST(KeyWord, ContinuePromptFollowsTheTypedWord)
{
    // No key follows Enter, so the session ends while the prompt waits and its row can still be
    // read.
    EXPECT_FALSE(run_viewer(alt_k + "theory" + enter));
    EXPECT_EQ(viewer::now().line_count, 2);
    expect_text_area_normal();

    // Counter, shade, label, blank, the word, two blanks, the prompt with shaded blanks.
    const std::string row = "LC:0002/0170\xb1Key Word: theory   PRESS:\xb1"
                            "Enter\xb1or\xb1"
                            "Esc\xb1<\xb1>";
    // The literal is split before each E because a hex escape takes in every hex digit that
    // follows, and E is one.
    EXPECT_EQ(text_at(1, 25, 55), row);
    EXPECT_EQ(text_at(56, 25, 25), std::string(25, ' '));
    for (int col = 1; col <= 80; ++col) {
        unsigned char ch = char_at(col, 25);
        // Reverse cells are the counter, the label in columns 14 to 22 with its inner blank, and
        // the prompt's own characters from column 33 on. The typed word and the shaded cells stay
        // at 7.
        bool label = col <= 12 || (col >= 14 && col <= 22) || (col >= 33 && ch != ' ' && ch != 0xb1);
        EXPECT_EQ(attr_at(col, 25), label ? 112 : 7) << "col " << col;
    }
    // Column 54 is the shaded cell between < and >.
    EXPECT_EQ(screen_cursor_col(), 54);
    EXPECT_EQ(screen_cursor_row(), 25);
}

TEST(KeyWord, KeysAtTheContinuePrompt)
{
    const struct {
        const char* name;
        std::string keys;
        found_list found;
    } cases[] = {
        {"Escape stops at the line found", escape, {{0, 2}}},
        {"Enter goes on", enter + escape, {{0, 2}, {68, 2}}},
        {"an extended key goes on once for each byte", extended(scan_right) + escape,
            {{0, 2}, {68, 2}, {119, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run_viewer(alt_k + "kelmovix" + enter + c.keys));
        EXPECT_EQ(highlights(), c.found);
        EXPECT_EQ(viewer::now().line_count, c.found.back().first);
        EXPECT_EQ(scripted_bells(), 3);
        expect_legend();
    }
}

TEST(KeyWord, EmptyKeyWordSearchesNothing)
{
    // The reference screen is the same three Down presses without a search; every run below must
    // end with exactly this picture.
    EXPECT_FALSE(run_viewer(repeated(extended(scan_down), 3)));
    screen_type shown;
    screen_copy_out(shown);

    // Escape after "abc" counts as an empty word too, because get_string empties the entry. It
    // only leaves the entry, not the viewer, so run_viewer still gives false.
    for (const std::string& typed : {enter, escape, "abc"s + escape}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(run_viewer(repeated(extended(scan_down), 3) + alt_k + typed));
        EXPECT_TRUE(delays_seen().empty());
        EXPECT_EQ(viewer::now().line_count, 3);
        EXPECT_EQ(scripted_bells(), 3);
        screen_type after;
        screen_copy_out(after);
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col) {
                // ASSERT stops at the first cell that differs; EXPECT could report up to 2,000 of
                // them for one shifted screen.
                ASSERT_EQ(after[row][col].ch, shown[row][col].ch) << "col " << col + 1 << " row " << row + 1;
                ASSERT_EQ(after[row][col].attr, shown[row][col].attr)
                    << "col " << col + 1 << " row " << row + 1;
            }
        expect_legend();
    }
}

// One entry: the raw key bytes, the text that must be stored without its NUL padding, the bells
// rung, and what the screen shows from column 24 on.
struct entry_case {
    const char* name;
    std::string keys;
    std::string stored;
    int bells;
    std::string echo;
};

// The limit of 20 needs 21 bytes, the last for a NUL; the 22nd is a guard. In the last case 20
// characters less one, plus Z, fill the entry again without a bell.
TEST(GetString, StoresPrintableKeysAndPadsWithNuls)
{
    const std::string full(20, 'w');
    const entry_case cases[] = {
        {"typed then Enter", "abc\r", "abc", 0, "abc "},
        {"backspace takes one back and erases its echo", "abd\bc\r", "abc", 0, "abc "},
        {"backspace with nothing typed does nothing", "\b\bab\r", "ab", 0, "ab  "},
        {"Escape empties the entry, the echo stays", "abc\x1b", "", 0, "abc "},
        {"control bytes and bytes past 127 are ignored",
            "a\x01\x80\xff"
            "b\x7f\r",
            "ab\x7f", 0, "ab\x7f "},
        {"an extended key with room left is ignored", "a" + extended(scan_left) + "b\r", "ab", 0, "ab "},
        {"a 21st character rings and is not stored", full + "X\r", full, 1, full + " "},
        {"full: an extended key rings for each byte", full + extended(scan_left) + "\r", full, 2, full + " "},
        {"full: backspace makes room again", full + "\bZ\r", full.substr(0, 19) + "Z", 0,
            full.substr(0, 19) + "Z "},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted_start(c.keys);
        screen_goto(24, 25);
        char inputs[22];
        // Filling with Q first makes a byte that was never written show up, both in the padding
        // and in the guard.
        std::fill(std::begin(inputs), std::end(inputs), 'Q');
        viewer::get_string(inputs, 20);
        // All 21 bytes are compared: "abc" must be followed by 18 NULs, and a full entry by one.
        EXPECT_EQ(std::string(inputs, 21), c.stored + std::string(21 - c.stored.size(), '\0'));
        EXPECT_EQ(inputs[21], 'Q');
        EXPECT_EQ(scripted_bells(), c.bells);
        EXPECT_EQ(text_at(24, 25, static_cast<int>(c.echo.size())), c.echo);
        // Nothing left over means the entry read on to its closing Enter or Escape and did not
        // stop early, even when full.
        EXPECT_EQ(scripted_keys_left(), 0u);
    }
}

} // namespace

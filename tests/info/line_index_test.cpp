// The line index over small texts, and the text area drawn from it.

#include "info/article.h"
#include "info/viewer.h"
#include "platform/scripted.h"
#include "support/screen_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Lines and an end mark that lie beyond the size the index is given: an index that
// reads past its text finds them.
const std::string beyond = "zz\0zz\0zz\0\3"s;

struct index_case {
    const char* name;
    std::string body;
    std::vector<int> entries;
    long no_bytes;
};

TEST(LineIndex, EachNulStartsALineAndTheScanStopsAtTheMarkOrTheEndOfTheText)
{
    const index_case cases[] = {
        {"lines then the mark", "ab\0cd\0\3"s, {0, 3, 6}, 6},
        {"two NULs in a row give an empty line", "ab\0\0cd\0\3"s, {0, 3, 4, 7}, 7},
        {"a tab is an ordinary byte", "a\tb\0\3"s, {0, 4}, 4},
        {"a line longer than 80 characters", std::string(100, 'x') + "\0y\0\3"s, {0, 101, 103}, 103},
        {"the mark inside a line ends the text there", "ab\0cd\3ef\0\3"s, {0, 3}, 5},
        {"the mark alone: no text", "\3"s, {0}, 0},
        {"no end mark: the text ends with its storage", "ab\0cd\0"s, {0, 3, 6}, 6},
        {"no end mark, last line unended", "ab\0cd"s, {0, 3}, 5},
    };
    for (const index_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string storage = c.body + beyond;
        viewer::build_line_index(storage.data(), static_cast<long>(c.body.size()));
        std::vector<int> entries(viewer::now().line_ptr, viewer::now().line_ptr + viewer::now().end + 1);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(viewer::now().no_bytes, c.no_bytes);
    }
}

TEST(LineIndex, BuiltInArticleHasOneRecordPerLine)
{
    viewer::build_line_index(&viewer::text[0][0], sizeof viewer::text);
    ASSERT_EQ(viewer::now().end, 170);
    for (int k = 0; k <= 170; ++k)
        EXPECT_EQ(viewer::now().line_ptr[k], 81 * k) << "entry " << k;
    EXPECT_EQ(viewer::now().no_bytes, 170 * 81);
}

TEST(LineIndex, MoreLineEndsThanEntriesStopsAtTheLastEntry)
{
    // 2,500 empty lines: entry k is k, and the line end that would need entry 2000
    // ends the text as the mark would.
    std::string body(2500, '\0');
    viewer::build_line_index(body.data(), static_cast<long>(body.size()));
    ASSERT_EQ(viewer::now().end, viewer::max_lines - 1);
    EXPECT_EQ(viewer::now().line_ptr[1], 1);
    EXPECT_EQ(viewer::now().line_ptr[1999], 1999);
    EXPECT_EQ(viewer::now().no_bytes, 1999);
}

TEST(LineIndex, ScanLooksAtNoMoreThan65520Bytes)
{
    std::string body(70000, 'x');
    body[65530] = '\0';
    viewer::build_line_index(body.data(), static_cast<long>(body.size()));
    EXPECT_EQ(viewer::now().end, 0);
    EXPECT_EQ(viewer::now().no_bytes, 65520);
}

// The text area over a small text, every cell first made something the display must overwrite.
class TextArea : public ::testing::Test {
protected:
    void show(const std::string& body)
    {
        storage = body + beyond;
        scripted_start("");
        viewer::load_text(storage.data(), static_cast<long>(body.size()));
        for (auto& row : *viewer::now().screen_ptr)
            for (scrn_char& cell : row)
                cell = {'#', 0x1E};
        viewer::display_scrn();
    }
    std::string storage;
};

TEST_F(TextArea, TabWidensToFiveBlanksAndLongLinesAreCut)
{
    std::string long_line;
    for (int i = 0; i < 90; ++i)
        long_line += static_cast<char>('A' + i % 26);
    std::string near_edge = std::string(77, 'e') + "\tyz";
    show("a\tb\0"s + long_line + "\0\0after\0"s + near_edge + "\0\3"s);

    EXPECT_EQ(row_text(2), padded_row("a     b"));
    EXPECT_EQ(row_text(3), long_line.substr(0, 80));
    EXPECT_EQ(row_text(4), padded_row(""));
    EXPECT_EQ(row_text(5), padded_row("after"));
    EXPECT_EQ(row_text(6), padded_row(std::string(77, 'e')));
    for (int row = 7; row <= 24; ++row)
        EXPECT_EQ(row_text(row), padded_row("")) << "row " << row;
    EXPECT_EQ(text_at(1, 25, 13), "LC:0000/0005#");
    for (int row = 2; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(attr_at(col, row), 0x1E) << "col " << col << " row " << row;
    EXPECT_EQ(row_text(1), std::string(80, '#'));
}

TEST_F(TextArea, TextWithoutEndMarkShowsNothingPastItsStorage)
{
    show("one\0two\0three"s);
    EXPECT_EQ(row_text(2), padded_row("one"));
    EXPECT_EQ(row_text(3), padded_row("two"));
    // The unended last line is where the text ends, as the mark would be: not shown.
    EXPECT_EQ(row_text(4), padded_row(""));
    EXPECT_EQ(row_text(5), padded_row(""));
    EXPECT_EQ(text_at(1, 25, 12), "LC:0000/0002");
}

} // namespace

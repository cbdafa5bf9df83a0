// Format facts of the article that the viewer's index, pager and search rely on.

#include "info/article.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kLines = 170;

std::string_view line(int n)
{
    return {viewer::text[n], 80};
}

std::string_view trimmed(int n)
{
    std::string_view s = line(n);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

bool blank(int n)
{
    return trimmed(n).empty();
}

TEST(ArticleRecords, EachLineIsEightyPrintableCharactersAndOneNul)
{
    for (int n = 0; n < kLines; ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        for (int col = 0; col < 80; ++col) {
            const auto c = static_cast<unsigned char>(viewer::text[n][col]);
            // Printable only: no NUL (a new line), no tab (widened), no byte 3 (the end).
            EXPECT_TRUE(c >= 32 && c != 127) << "column " << col + 1 << " holds byte " << int(c);
        }
        EXPECT_EQ(viewer::text[n][80], '\0');
    }
    EXPECT_EQ(viewer::text[kLines][0], '\003');
    for (int i = 1; i < 81; ++i)
        EXPECT_EQ(viewer::text[kLines][i], '\0') << "byte " << i;
}

TEST(ArticleRecords, ReadAsOneRunOfBytesGivesOneLineEndPerRecordBeforeTheMark)
{
    const char* body = &viewer::text[0][0];
    const std::size_t size = sizeof viewer::text;
    const void* mark = std::memchr(body, 3, size);
    ASSERT_NE(mark, nullptr);
    const std::size_t mark_at = static_cast<const char*>(mark) - body;
    EXPECT_EQ(mark_at, std::size_t{kLines} * 81);
    std::size_t ends = 0;
    for (std::size_t i = 0; i < mark_at; ++i) {
        if (body[i] == '\0') {
            EXPECT_EQ((i + 1) % 81, 0u) << "line end at offset " << i;
            ++ends;
        }
    }
    EXPECT_EQ(ends, std::size_t{kLines});
}

TEST(ArticleLayout, HeadingsStandAtTheLeftMarginOfTheirLinesAfterABlank)
{
    struct Case {
        int line;
        std::string_view heading;
    };
    const Case cases[] = {
        {9, "THE THEORY:"},
        {70, "THE EMPIRICAL PRACTICE:"},
        {148, "ABOUT THE PROGRAM:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.heading));
        EXPECT_TRUE(line(c.line).starts_with(c.heading)) << trimmed(c.line);
        EXPECT_TRUE(blank(c.line - 1));
        // The heading occurs nowhere else, so a search for it lands on its own line.
        for (int n = 0; n < kLines; ++n) {
            if (n != c.line) {
                EXPECT_EQ(line(n).find(c.heading), std::string_view::npos) << "line " << n;
            }
        }
    }
}

TEST(ArticleLayout, FirstAndLastLinesCarryTitleNoticeEndMarkAndDate)
{
    EXPECT_TRUE(line(0).starts_with("On AM Re-Radiation"));
    EXPECT_TRUE(line(0).ends_with("1992 KELMOVIX")) << line(0);

    const std::string_view last = line(kLines - 1);
    const auto mark = last.find("###");
    ASSERT_NE(mark, std::string_view::npos);
    EXPECT_GE(mark, 30u);
    EXPECT_LE(mark, 47u);
    EXPECT_NE(last[0], ' ') << "the final sentence ends on the last line";
    EXPECT_TRUE(last.ends_with("KELMOVIX")) << last;
    // The date of writing, mm/dd/yy, stands just before the name.
    const std::string_view mm_dd_yy = last.substr(80 - 9 - 8, 8);
    EXPECT_EQ(last[80 - 9], ' ');
    EXPECT_EQ(mm_dd_yy[2], '/') << mm_dd_yy;
    EXPECT_EQ(mm_dd_yy[5], '/') << mm_dd_yy;
}

TEST(ArticleLayout, FormulaDisplaysSitAtTheirLines)
{
    struct Display {
        int equals_line;        // the line holding the left side and "="
        std::string_view left;  // the quantity computed, named in parentheses
        std::string_view below; // for a fraction, the start of its denominator; else empty
    };
    const Display displays[] = {
        {28, "W (power in watts) =", ""},
        {32, "P (power density) =", "120 * pi"},
        {44, "A (effective area) =", "4 * pi"},
        {50, "A (effective area) =", "4 * pi"},
        {57, "W (structure) =", "4 * pi * distance * distance"},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE("line " + std::to_string(d.equals_line));
        const std::string_view s = line(d.equals_line);
        EXPECT_NE(s.find(d.left), std::string_view::npos) << s;
        if (!d.below.empty()) {
            // Numerator above, a bar of hyphens on this line, the denominator below it.
            EXPECT_NE(s.find("-----"), std::string_view::npos) << s;
            EXPECT_FALSE(blank(d.equals_line - 1));
            EXPECT_NE(line(d.equals_line + 1).find(d.below), std::string_view::npos)
                << line(d.equals_line + 1);
        } else {
            EXPECT_NE(s.find(" * "), std::string_view::npos) << s;
        }
    }
    // The dipole is named on the line just before its display.
    EXPECT_NE(line(42).find("half-wave dipole"), std::string_view::npos);
}

TEST(ArticleLayout, ProgramIsNamedWhereTheTextLeadsToIt)
{
    const auto named_in = [](int from, int to) {
        for (int n = from; n <= to; ++n)
            if (line(n).find("KELMOVIX") != std::string_view::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(named_in(60, 68)) << "end of the theory";
    EXPECT_TRUE(named_in(149, 168)) << "about the program";
}

} // namespace

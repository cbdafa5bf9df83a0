// Text the modes echo from their input: control characters shown, never sent; long values
// cut; and cells a spreadsheet would run kept as data or, on request, made inert.
#include "formats/visible_text.h"
#include "reports/spreadsheet_cells.h"

#include "support/binary_run.h"
#include "support/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks how text taken from input is made visible before it is echoed, and how formula-like cells
// are written back out. The first tests call visible_text and spreadsheet_inert directly on tables
// of input and expected output; the later ones run the kelmovix binary and look for such forms in
// its standard error, its batch output and its exit status. The station tests join this header to
// a row whose tenth cell is the value under test, so the station column must stay last.
const std::string header =
    "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,station\n";

TEST(VisibleText, ControlsAreShownAndTextStaysAsItIs)
{
    // Literals are split after a hex escape where the next character is also a hex digit:
    // "\x9b31m" in one piece would read 9b31 as one escape. The length 7 keeps the bytes after the
    // NUL, which a plain C string would drop.
    const struct {
        const char* label;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text", "10 mi", "10 mi"},
        {"UTF-8 letters",
            "Montr\xc3\xa9"
            "al \xe2\x80\x94 \xf0\x9f\x93\xa1",
            "Montr\xc3\xa9"
            "al \xe2\x80\x94 \xf0\x9f\x93\xa1"},
        {"a tab is a blank", "250\t ft", "250\t ft"},
        {"escape, NUL and DEL", std::string("\x1b[2J\0x\x7f", 7), "^[[2J^@x^?"},
        {"carriage return and line feed", "a\rb\nc", "a^Mb^Jc"},
        {"U+009B, the 8-bit CSI",
            "\xc2\x9b"
            "31m",
            "\\u009b31m"},
        {"U+009D, the 8-bit OSC",
            "\xc2\x9d"
            "0;title",
            "\\u009d0;title"},
        {"byte 0x9B alone",
            "\x9b"
            "31m",
            "\\x9b31m"},
        {"Latin-1 e acute", "caf\xe9", "caf\\xe9"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"a sequence cut short", "\xe2\x80", "\\xe2\\x80"},
        {"right-to-left override",
            "abc\xe2\x80\xae"
            "fed",
            "abc\\u202efed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(visible_text(c.text), c.shown);
    }
}

// The last case puts echo_limit at 64: echo_limit - 2 letters and one byte make 63 bytes. That
// byte would show as four characters, and 62 + 4 passes 64, so it is dropped whole and the mark
// added, although the input is shorter than the limit.
TEST(VisibleText, ALongValueIsCutAtTheLimitWithAMark)
{
    EXPECT_EQ(visible_text(std::string(echo_limit, 'x')), std::string(echo_limit, 'x'));
    EXPECT_EQ(visible_text(std::string(1 << 20, 'x')), std::string(echo_limit, 'x') + "... (1048576 bytes)");

    std::string accents;
    // Each letter is two bytes, so 70 of them are 140 bytes. The limit counts characters, so 64
    // letters (128 bytes) stay, while the mark gives the full size in bytes.
    for (int i = 0; i < 70; ++i)
        accents += "\xc3\xa9";
    std::string cut = visible_text(accents);
    std::string kept;
    for (std::size_t i = 0; i < echo_limit; ++i)
        kept += "\xc3\xa9";
    EXPECT_EQ(cut, kept + "... (140 bytes)") << "a character is never split";

    // An escape is as wide as it shows: it is never cut in the middle either.
    EXPECT_EQ(visible_text(std::string(echo_limit - 2, 'x') + "\x9b"),
        std::string(echo_limit - 2, 'x') + "... (63 bytes)");
}

// A cell that starts with =, +, -, @, a tab or a carriage return gets an apostrophe in front,
// unless the whole of it reads as a number. So -75.25 and -1e-3 pass unchanged, but -2+3 and a
// lone minus do not; "tower =1" passes because only the start counts.
TEST(SpreadsheetCells, FormulasBecomeTextAndNumbersStayNumbers)
{
    const struct {
        std::string cell;
        std::string written;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        {"-", "'-"},
        {"-75.25", "-75.25"},
        {"+3", "+3"},
        {"-1e-3", "-1e-3"},
        {"tower =1", "tower =1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(spreadsheet_inert(c.cell), c.written);
    }
}

// Messages that echo these tests' values hold plain ASCII text and line ends only.
bool is_plain_ascii(const std::string& text)
{
    // The cast makes bytes from 0x80 up compare as 128 to 255 where char is signed. Tabs and
    // carriage returns fail here too.
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    return true;
}

TEST(EchoedCells, ReachStandardErrorAndTheErrorColumnShownAndCut)
{
    const std::string row_start = "a,1000,km,1.0,0.25,wl,1,km,0.5,";
    const struct {
        const char* label;
        std::string station;
        std::string shown;
    } cases[] = {
        {"U+009B",
            "\xc2\x9b"
            "31m",
            "station \\u009b31m is not a station kind"},
        {"U+009D",
            "\xc2\x9d"
            "0;x",
            "station \\u009d0;x is not a station kind"},
        {"byte 0x9B",
            "\x9b"
            "31m",
            "station \\x9b31m is not a station kind"},
        {"a cell of nearly 1 MiB", std::string(1000000, 'q'),
            "station " + std::string(echo_limit, 'q') + "... (1000000 bytes) is not a station kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        run_outcome outcome = run_kelmovix("batch", header + row_start + c.station + "\n");
        // A row that cannot be read gives status 1, whereas a bad option, in the tests below,
        // gives 2.
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.shown), std::string::npos) << outcome.err.substr(0, 300);
        // The bound catches a cell of a million bytes echoed whole; cut, its message is little
        // over a hundred characters.
        EXPECT_LT(outcome.err.size(), 400u);
        EXPECT_TRUE(is_plain_ascii(outcome.err));
        // The error is the row's last cell, and holds no comma.
        std::size_t error_cell = outcome.out.rfind(',') + 1;
        EXPECT_EQ(outcome.out.substr(error_cell, c.shown.size()), c.shown);
        EXPECT_LT(outcome.out.size() - error_cell, 300u);
    }
}

TEST(EchoedCells, OptionValuesReachStandardErrorShown)
{
    // The shell's printf makes the real escape byte from \033, so the binary receives a raw
    // control character in its argument.
    run_outcome outcome =
        run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.25wl "
                     "--efficiency 0.5 --station-at 40,-75 --site \"$(printf '\\033[2J40.01')\"");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "kelmovix: --site ^[[2J40.01 is not LAT,LON");
}

// Half of a position is named on its own after the whole: both are shown, neither raw.
TEST(EchoedCells, AHalfOfAPositionIsShownAsTheWholeIs)
{
    // Octal 254 and 233 are the bytes 0xac and 0x9b, which start no UTF-8 character.
    run_outcome outcome =
        run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.25wl --efficiency 0.5 "
                     "--station-at 40,-75 --site \"$(printf '\\254\\254\\233p'),-75\"");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(": latitude \\xac\\xac\\x9bp is not an angle"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(is_plain_ascii(outcome.err)) << outcome.err;
}

TEST(SpreadsheetFormulas, AreKeptAsDataUnlessAskedToBeInert)
{
    const std::string input = "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,"
                              "efficiency,notes\n"
                              "\"=HYPERLINK(\"\"http://x\"\")\",1000,km,1.0,0.25,wl,1,km,0.5,-75.25\n"
                              "@SUM(A1),1000,km,1.0,0.25,wl,1,km,0.5,-75.25\n";
    run_outcome kept = run_kelmovix("batch", input);
    EXPECT_EQ(kept.status, 0) << kept.err;
    // The line end in the pattern ties the match to the start of a row, so an added apostrophe
    // would make it fail.
    EXPECT_NE(kept.out.find("\r\n\"=HYPERLINK(\"\"http://x\"\")\",1000,"), std::string::npos) << kept.out;
    EXPECT_NE(kept.out.find("\r\n@SUM(A1),1000,"), std::string::npos);

    run_outcome inert = run_kelmovix("batch --spreadsheet-safe", input);
    EXPECT_EQ(inert.status, 0) << inert.err;
    // The apostrophe goes inside the quotes, as part of the cell's value; placed before them it
    // would break the CSV quoting.
    EXPECT_NE(inert.out.find("\r\n\"'=HYPERLINK(\"\"http://x\"\")\",1000,"), std::string::npos) << inert.out;
    EXPECT_NE(inert.out.find("\r\n'@SUM(A1),1000,"), std::string::npos);
    EXPECT_NE(inert.out.find(",0.5,-75.25,"), std::string::npos) << "a negative number stays a number";
}

} // namespace

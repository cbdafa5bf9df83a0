// The sweep's CSV and its plot, from rows made here: no nec2c run is needed to write them.
#include "formats/csv.h"
#include "reports/sweep_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The defaults give a row that passes for a success; a test names the last two only when it checks
// the detuned columns.
sweep_row computed(double ant_wl, double textbook, double grounded, double insulated, double tuned,
    double detuned = 0.5, double detune_ohm = 529.0)
{
    // The empty braces value-initialise the second member, so whatever is not assigned below keeps
    // its default.
    sweep_row row{ant_wl, {}};
    row.mom.textbook_1km = textbook;
    row.mom.grounded.at_1km = grounded;
    row.mom.insulated.at_1km = insulated;
    row.mom.tuned.at_1km = tuned;
    row.mom.detuned.at_1km = detuned;
    row.mom.detuned.reactance_ohms = detune_ohm;
    return row;
}

// The row carries numbers as well as an error, so a test can see that the error alone blanks the
// columns: the 1.0, 2.0 and 3.0 given here must not show up in the CSV.
sweep_row failed(double ant_wl, double textbook, const std::string& error)
{
    sweep_row row = computed(ant_wl, textbook, 1.0, 2.0, 3.0);
    row.mom.error = error;
    return row;
}

// Parses with the project's own CSV reader, so the writer is checked against what that reader
// accepts. The stream reads straight from the bytes of `text`, which must outlive it and must not
// be empty, as fmemopen may refuse a size of zero.
std::vector<std::vector<std::string>> read_back(const std::string& text)
{
    // The cast only satisfies fmemopen's signature: mode "rb" never writes to the buffer.
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    csv_reader reader = csv_open(file);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    std::string fault;
    csv_read read;
    while ((read = csv_read_row(reader, fields, fault)) == csv_read::row)
        rows.push_back(fields);
    std::fclose(file);
    // The loop stops on a fault as well as at the end, and only this check tells them apart. It
    // does not abort, so the rows read so far are still returned.
    EXPECT_EQ(read, csv_read::end) << fault;
    return rows;
}

TEST(SweepCsv, WritesFourPlacesAndLineFeedsWithTheCauseOfAFailedHeightQuoted)
{
    // Row one checks rounding: 12.345678 becomes 12.3457 and 10.00004 becomes 10.0000. Row two has
    // an infinite reactance, which must give an empty cell rather than "inf". Row three has a
    // cause, so its height and textbook value stay while the six cells between them and the cause
    // are empty.
    std::string csv = sweep_csv({
        computed(0.25, 12.345678, 10.00004, 3.5, 123.45676, 0.00123, 528.98765),
        computed(0.05, 0.2, 0.1, 0.01, 70.0, 0.0, std::numeric_limits<double>::infinity()),
        failed(0.0525, 1.5, "structure refused: too thick"),
    });
    EXPECT_EQ(csv,
        "height_wl,re_rad_mv_m_at_1km,mom_grounded_mv_m_at_1km,mom_insulated_mv_m_at_1km,mom_tuned_mv_m_at_"
        "1km,mom_detuned_mv_m_at_1km,mom_detuned_reactance_ohm,mom_error\n"
        "0.2500,12.3457,10.0000,3.5000,123.4568,0.0012,528.9877,\n"
        "0.0500,0.2000,0.1000,0.0100,70.0000,0.0000,,\n"
        "0.0525,1.5000,,,,,,\"structure refused: too thick\"\n");
}

TEST(SweepCsv, ACauseReadsBackAsItWas)
{
    // Each cause holds a character that CSV gives a meaning to, and so would split or end the cell
    // if it were written without quoting.
    const struct {
        const char* label;
        std::string cause;
    } cases[] = {
        {"quotes", "nec2c said \"no\" and \"\" twice"},
        {"a comma", "segments too long, 0.2 wl"},
        {"a line feed", "first line\nsecond line"},
        {"a quote first and last", "\"quoted\""},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> rows = read_back(sweep_csv({failed(0.05, 2.0, c.cause)}));
        // A header and one row: a line feed inside the cause must not have started a third. Both
        // size checks are ASSERTs because the lines below index into the rows.
        ASSERT_EQ(rows.size(), 2u) << c.label;
        ASSERT_EQ(rows[1].size(), 8u) << c.label;
        EXPECT_EQ(rows[1][7], c.cause) << c.label;
        // The column before the blanks must hold its value too, which shows that the cause did not
        // shift the cells.
        EXPECT_EQ(rows[1][1], "2.0000") << c.label;
    }
}

// Gives each test a fresh directory and 21 rows, the last of them failed, so that every plot drawn
// here also has to cope with a height that has no MoM values.
class SweepPlot : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kelmovix-plot-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string, and the
        // directory's name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Heights run from 0.05 to 0.62 (0.05 + 0.03 * 19), so the failed row at 0.625 keeps them
        // ascending.
        for (int i = 0; i < 20; ++i) {
            double wl = 0.05 + 0.03 * i;
            rows.push_back(computed(wl, 100.0 * wl, 90.0 * wl, 80.0 * wl, 120.0 * wl));
        }
        rows.push_back(failed(0.625, 60.0, "refused, \"too thick\""));
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::vector<sweep_row> rows;
    const sweep_plot_inputs inputs = {
        .station = {.ant_e_fld = 1000, .freq = 1.0, .ant_wl = 0.05, .dist = 1.0, .effect = 0.5},
        .radius_m = 0.05};
};

TEST_F(SweepPlot, DrawsTheFiveCurvesAsSvgTitledAsThePlotIs)
{
    // a name gnuplot would choke on if it were ever put into its script
    fs::path svg = dir / "it's \"a\" plot.svg";
    ASSERT_EQ(sweep_plot(rows, inputs, svg.string()), "");
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    for (const char* title : {"textbook", "MoM grounded", "MoM insulated", "MoM tuned", "MoM detuned"})
        EXPECT_NE(text.str().find(title), std::string::npos) << title;
    // gnuplot's SVG output calls itself "Gnuplot" unless it is given a name, so the plot's title
    // must be there and the default must not.
    EXPECT_NE(text.str().find("<title>" + sweep_plot_title() + "</title>"), std::string::npos);
    EXPECT_EQ(text.str().find("<title>Gnuplot</title>"), std::string::npos);
}

TEST_F(SweepPlot, DrawsThePngAndPdfTheExtensionNamesAndRefusesOthers)
{
    // The capitals in "plot.PNG" check that the extension is matched in any case. The second
    // strings are the first four bytes of each format, so the content is checked and not just the
    // name.
    const std::pair<const char*, const char*> drawn[] = {{"plot.PNG", "\x89PNG"}, {"plot.pdf", "%PDF"}};
    for (const auto& [name, magic] : drawn) {
        ASSERT_EQ(sweep_plot(rows, inputs, (dir / name).string()), "") << name;
        std::ifstream in(dir / name, std::ios::binary);
        // Starts as four zero bytes, so a file that is missing or too short fails the comparison.
        std::string start(4, '\0');
        in.read(start.data(), 4);
        EXPECT_EQ(start, magic) << name;
    }
    EXPECT_NE(sweep_plot(rows, inputs, (dir / "plot.jpg").string()).find("give .svg, .png or .pdf"),
        std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "plot.jpg"));
}

TEST_F(SweepPlot, MissingGnuplotIsAnErrorAndLeavesTheFileAsItWas)
{
    fs::path svg = dir / "plot.svg";
    std::ofstream(svg) << "the user's own";
    const char* path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = path ? path : "";
    // The fixture's directory holds only the SVG, so no gnuplot can be found there.
    setenv("PATH", dir.c_str(), 1);
    std::string error = sweep_plot(rows, inputs, svg.string());
    // Put back before any check, since PATH belongs to the whole process and later tests need it.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(error, "gnuplot was not found on PATH; install it (Debian package gnuplot-nox)");
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "the user's own");
}

} // namespace

// The sweep plot's script drawn by gnuplot in each format the file's extension can name.
#include "plots/plot.h"
#include "plots/sweep_plot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct format_case {
    const char* path;
    // Empty when the name's extension stands for no format.
    std::optional<plot_format> format;
};

// Only the last extension of the last path component counts: dir.svg/sweep and sweep.svg.txt both
// have none that names a format.
TEST(SweepPlotFormat, ComesFromTheExtensionInAnyCase)
{
    const format_case cases[] = {
        {"sweep.svg", plot_format::svg},
        {"out/Sweep.PNG", plot_format::png},
        {"a.b/sweep.pdf", plot_format::pdf},
        {"sweep.jpg", std::nullopt},
        {"sweep", std::nullopt},
        {"dir.svg/sweep", std::nullopt},
        {"sweep.svg.txt", std::nullopt},
    };
    for (const format_case& c : cases)
        EXPECT_EQ(plot_format_of(c.path), c.format) << c.path;
}

// The text tests below look for these numbers in the inputs line and the drawn picture, so a
// change here must be made there as well.
const sweep_plot_inputs inputs = {
    .station = {.ant_e_fld = 1000, .freq = 1.0, .ant_wl = 0.05, .dist = 1.0, .effect = 0.5},
    .radius_m = 0.05};

// Gives each test its own temporary directory holding a small data file. drawn() writes the script
// beside it, runs gnuplot there and returns the picture's bytes, so the tests need gnuplot on the
// path.
class SweepPlotDrawn : public testing::TestWithParam<plot_format> {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, which is why it gets a writable string.
        // dir is set only after it succeeds, since TearDown deletes whatever dir names.
        std::string pattern = (fs::temp_directory_path() / "kelmovix-plot-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream csv(dir / plot_data_name);
        csv << "height_wl,re_rad_mv_m_at_1km,mom_grounded_mv_m_at_1km,mom_insulated_mv_m_at_1km,mom_tuned_mv_"
               "m_at_1km,mom_error\n";
        // Writes 24 rows, from 0.05 to 0.625; the bound of 0.63 leaves room for rounding in the
        // repeated additions. Each row ends in a comma so that the empty mom_error column still
        // counts as the sixth.
        for (double wl = 0.05; wl < 0.63; wl += 0.025)
            csv << wl << "," << 40 * wl << "," << 30 * wl << "," << 20 * wl << "," << 50 * wl << ",\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string drawn(const std::string& name)
    {
        // The unnamed stream is destroyed at the end of this statement, so the script is flushed
        // and closed before gnuplot opens it.
        std::ofstream(dir / "plot.gp") << sweep_plot_script(inputs, GetParam());
        // The picture comes from gnuplot's standard output; its messages go to a separate file so
        // that they cannot mix with the picture and can be shown on failure.
        std::string command = "cd '" + dir.string() + "' && gnuplot plot.gp >" + name + " 2>messages";
        EXPECT_EQ(std::system(command.c_str()), 0) << read(dir / "messages");
        return read(dir / name);
    }

    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_P(SweepPlotDrawn, WritesTheFormatItsExtensionNames)
{
    const char* names[] = {"plot.svg", "plot.png", "plot.pdf"};
    const char* magic[] = {"<?xml", "\x89PNG", "%PDF"};
    // The format's numeric value picks the entry, so both arrays must keep the order of the
    // plot_format values.
    int index = static_cast<int>(GetParam());
    std::string picture = drawn(names[index]);
    // Searching backwards from position 0 can match only at the start, so this tests the leading
    // bytes.
    EXPECT_EQ(picture.rfind(magic[index], 0), 0u) << picture.substr(0, 16);
}

INSTANTIATE_TEST_SUITE_P(Formats, SweepPlotDrawn,
    testing::Values(plot_format::svg, plot_format::png, plot_format::pdf),
    [](const testing::TestParamInfo<plot_format>& info) {
        return std::string(info.param == plot_format::svg ? "svg"
                : info.param == plot_format::png          ? "png"
                                                          : "pdf");
    });

TEST(SweepPlotText, InputsLineShowsTheNumbersAsTyped)
{
    sweep_plot_inputs odd = inputs;
    odd.station.effect = 0.25;
    EXPECT_EQ(sweep_plot_inputs_line(odd),
        "1000 mV/m at 1 km, 1 MHz, distance 1 km, efficiency 0.25, radius 0.05 m");
}

// A separate suite lets the text checks run on SVG alone, where labels can be found as plain text
// in the file.
class SweepPlotSvg : public SweepPlotDrawn { };

TEST_P(SweepPlotSvg, ShowsTheTitleInputsDegreesNoticeHeightsAndTheNote)
{
    std::string svg = drawn("plot.svg");
    for (const char* shown : {"Re-radiated field over structure height",
             "1000 mV/m at 1 km, 1 MHz, distance 1 km", "structure height (electrical degrees)",
             "36\u00b0: directional notice", "60\u00b0: non-directional notice",
             "textbook with the efficiency 0.5; moment method lossless", "MoM tuned"})
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Svg, SweepPlotSvg, testing::Values(plot_format::svg));

} // namespace

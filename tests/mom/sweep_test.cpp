#include "mom/sweep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const re_rad_inputs station = {1000.0, 1.0, 0.0, 1.0, 0.5};

std::vector<std::string> lines(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(Sweep, EveryHeightFromTheLowestToTheHighestInOrder)
{
    mom_options thin;
    thin.radius_m = 0.05;
    std::vector<sweep_row> rows = mom_sweep(station, thin);
    ASSERT_EQ(rows.size(), 231u);
    EXPECT_DOUBLE_EQ(rows.front().ant_wl, 0.05);
    EXPECT_DOUBLE_EQ(rows.back().ant_wl, 0.625);
    for (size_t i = 0; i < rows.size(); i++) {
        ASSERT_EQ(rows[i].mom.error, "") << rows[i].ant_wl;
        re_rad_inputs at = station;
        at.ant_wl = rows[i].ant_wl;
        EXPECT_DOUBLE_EQ(rows[i].mom.textbook_1km, re_rad_estimate(at).re_rad);
    }
    // runs side by side give what each gives alone
    for (size_t i : {0, 80, 230}) {
        re_rad_inputs at = station;
        at.ant_wl = rows[i].ant_wl;
        mom_result alone = mom_cross_check(at, thin);
        EXPECT_EQ(rows[i].mom.grounded.at_1km, alone.grounded.at_1km) << rows[i].ant_wl;
        EXPECT_EQ(rows[i].mom.insulated.at_1km, alone.insulated.at_1km) << rows[i].ant_wl;
        EXPECT_EQ(rows[i].mom.tuned.at_1km, alone.tuned.at_1km) << rows[i].ant_wl;
    }
    std::vector<std::string> csv = lines(sweep_csv(rows));
    ASSERT_EQ(csv.size(), 232u);
    EXPECT_EQ(csv[0], "ant_wl,textbook_1km,mom_grounded_1km,mom_insulated_1km,mom_tuned_1km,mom_error");
    char expected[200];
    const mom_result& quarter = rows[80].mom;
    std::snprintf(expected, sizeof expected, "0.2500,%.4f,%.4f,%.4f,%.4f,", quarter.textbook_1km,
        quarter.grounded.at_1km, quarter.insulated.at_1km, quarter.tuned.at_1km);
    EXPECT_EQ(csv[81], expected);
}

TEST(Sweep, RefusedHeightsKeepTheTextbookAndSayWhy)
{
    // a 0.5 m radius is too thick for the segments of the lowest heights at 1 MHz
    std::vector<sweep_row> rows = mom_sweep(station, mom_options{});
    ASSERT_FALSE(rows.front().mom.error.empty());
    ASSERT_EQ(rows.back().mom.error, "");
    std::vector<std::string> csv = lines(sweep_csv(rows));
    EXPECT_EQ(csv[1].rfind("0.0500,", 0), 0u);
    EXPECT_NE(csv[1].find(",,,\"structure refused: "), std::string::npos) << csv[1];
}

class SweepPlot : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kelmovix-plot-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        mom_options thin;
        thin.radius_m = 0.05;
        rows = mom_sweep(station, thin);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::vector<sweep_row> rows;
};

TEST_F(SweepPlot, DrawsTheFourCurvesAsSvg)
{
    // a name gnuplot would choke on if it were ever put into its script
    fs::path svg = dir / "it's \"a\" plot.svg";
    ASSERT_EQ(sweep_plot_svg(rows, svg.string()), "");
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    for (const char* title : {"textbook", "MoM grounded", "MoM insulated", "MoM tuned"})
        EXPECT_NE(text.str().find(title), std::string::npos) << title;
}

TEST_F(SweepPlot, MissingGnuplotIsAnErrorAndLeavesNoFile)
{
    const char* path = std::getenv("PATH");
    std::string saved = path ? path : "";
    setenv("PATH", dir.c_str(), 1);
    std::string error = sweep_plot_svg(rows, (dir / "plot.svg").string());
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(error, "gnuplot was not found on PATH; install it (Debian package gnuplot-nox)");
    EXPECT_FALSE(fs::exists(dir / "plot.svg"));
}

} // namespace

// The moment-method cross-check through the real binary: estimate --mom, batch --mom and
// sweep, with nec2c present and without it.
#include "support/binary_run.h"
#include "support/files.h"
#include "support/text_check.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The international mile, exact by definition. The field falls as one over the distance, so the
// value at 1 km divided by this gives the value at 1 mile: 37.26 becomes 23.15 mV/m.
constexpr double km_per_mile = 1.609344;

// 1000 mV/m at 1 km seen from 1 km: a total ground-level field of 1 V/m at the structure.
const std::string quarter_wave = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                 "--efficiency 0.5 --mom";

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The report's line that starts with `label` after its indent.
std::string report_line(const std::string& report, const std::string& label)
{
    // The indent is matched together with the label, so only a line that begins with it counts,
    // and the first one is returned.
    for (const std::string& line : lines_of(report))
        if (line.rfind("  " + label, 0) == 0)
            return line;
    return "(no line " + label + ")";
}

// Rounds a JSON number to the two decimals of the report's tables, so that the two outputs can be
// compared as text.
std::string two_places(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(CrossCheckCommandLine, ReportAndJsonGiveTheThreeResultsBesideTheTextbook)
{
    run_outcome json_run = run_kelmovix(quarter_wave + " --radius 0.05 --json");
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    nlohmann::json json = nlohmann::json::parse(json_run.out);
    const nlohmann::json& mom = json["mom"];
    ASSERT_TRUE(mom["error"].is_null()) << mom["error"];
    double textbook = json["re_rad_mv_m_at_1km"].get<double>();
    // The band is 3 percent of 66.0, from 64.02 to 67.98 mV/m.
    EXPECT_NEAR(mom["grounded"]["mv_m_at_1km"].get<double>(), 66.0, 66.0 * 0.03);
    for (const char* base : {"grounded", "insulated", "tuned"}) {
        SCOPED_TRACE(base);
        double at_1km = mom[base]["mv_m_at_1km"].get<double>();
        EXPECT_DOUBLE_EQ(mom[base]["mv_m_at_1mi"].get<double>(), at_1km / km_per_mile);
        // A ratio under 1 means the textbook gives less field than the moment method: 37.26 over
        // about 66 is 0.56 for the grounded base.
        EXPECT_DOUBLE_EQ(mom[base]["textbook_over_mom"].get<double>(), textbook / at_1km);
        // lossless, the tuned maximum is above the textbook by construction, a bound and not a finding
        bool bound = base == std::string("tuned");
        EXPECT_EQ(mom[base]["textbook_below_mom"].get<bool>(), !bound && textbook < at_1km);
        // The comparison allows equality because the loop also sets the tuned base against itself.
        EXPECT_GE(mom["tuned"]["mv_m_at_1km"].get<double>(), at_1km)
            << "no base re-radiates more than the tuned one";
    }
    EXPECT_TRUE(mom["grounded"]["textbook_below_mom"].get<bool>()) << "the quarter wave is resonant";
    EXPECT_FALSE(mom["insulated"]["textbook_below_mom"].get<bool>());
    // The command line gives no gap, so this is the default; the radius in the next check is the
    // one typed.
    EXPECT_EQ(mom["insulated_gap_m"].get<double>(), 1.0);
    EXPECT_EQ(mom["radius_m"].get<double>(), 0.05);
    EXPECT_EQ(mom["segments"].get<int>(), 40);
    EXPECT_TRUE(mom["ripple"].is_null());
    EXPECT_TRUE(has(mom["assumptions"].get<std::string>(), "\"in a lossless environment\""));
    EXPECT_TRUE(json["mom"].is_object());
    // The last six characters of quarter_wave are " --mom", so the constant must keep ending with
    // that flag. On a parsed object the index operator yields null for an absent key too, so this
    // accepts either form.
    EXPECT_TRUE(nlohmann::json::parse(
        run_kelmovix(quarter_wave.substr(0, quarter_wave.size() - 6) + " --json").out)["mom"]
                    .is_null())
        << "without --mom";

    run_outcome text_run = run_kelmovix(quarter_wave + " --radius 0.05");
    ASSERT_EQ(text_run.status, 0) << text_run.err;
    const std::string& report = text_run.out;
    for (const char* base : {"grounded", "insulated", "tuned"}) {
        SCOPED_TRACE(base);
        // Turns the JSON key into the label of its report line, so both outputs are checked for
        // the same base.
        std::string label = base == std::string("grounded") ? "Grounded base"
            : base == std::string("insulated")              ? "Insulated base"
                                                            : "Tuned maximum";
        std::string line = report_line(report, label);
        const nlohmann::json& field = mom[base];
        // The space before the number stops it from matching the tail of a longer one, such as
        // 37.26 inside 137.26.
        for (const char* key : {"mv_m_at_1mi", "mv_m_at_1km", "textbook_over_mom"})
            EXPECT_TRUE(has(line, " " + two_places(field[key].get<double>()))) << key << ": " << line;
        EXPECT_EQ(has(line, "textbook below"), field["textbook_below_mom"].get<bool>()) << line;
    }
    EXPECT_TRUE(has(report_line(report, "Insulated gap"), "1.00 m above the ground"));
    EXPECT_TRUE(has(report_line(report, "Wire"), "0.05 m radius as given, 40 segments"));
    EXPECT_TRUE(has(report, "\n  The model is a lossless wire over a perfect ground")) << report;
    EXPECT_TRUE(has(report, "23.15 mV/m at 1 mi       37.26 mV/m at 1 km")) << "the textbook estimate stays";
    for (const std::string& line : lines_of(report))
        EXPECT_LE(line.size(), 80u) << "fits an 80-column terminal: " << line;
}

// A tower height as typed, with its unit, and the two lengths it must lead to: wl is the height in
// the program's wavelengths as the JSON reports it.
struct tower_case {
    const char* label;
    std::string height;
    double wl;
    // the tower's wire in the deck
    double top_m;
};

// Every unit of the structure's height, feet of 0.30481 m and the program's wavelength of
// 299.7 m at 1 MHz; the tower's wire keeps the metres typed, and wavelengths and degrees are
// counted on the physical wavelength of 299.792458 m.
TEST(CrossCheckCommandLine, AmTowerHeightsTakeTheUnitsOfTheStructuresHeight)
{
    // The five heights are all about a quarter wave but reach the deck by two routes. 90 degrees
    // is 0.25 of 299.792458 m, or 74.948 m, while 245.81 ft times 0.30481 is 74.925 m. The 2 cm
    // between them shows which wavelength was used.
    const tower_case cases[] = {
        {"degrees", "90deg", 0.25, 0.25 * 299.792458},
        {"bare-degrees", "90", 0.25, 0.25 * 299.792458},
        {"wavelengths", "0.25wl", 0.25, 0.25 * 299.792458},
        {"metres", "74.925m", 74.925 / 299.7, 74.925},
        {"feet", "245.81ft", 245.81 * 0.30481 / 299.7, 245.81 * 0.30481},
    };
    std::string dir = make_temp_dir();
    for (const tower_case& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder for each case keeps one run's decks from replacing another's, and lets the
        // check after the loop look into the degrees folder by name.
        std::string decks = dir + "/" + c.label;
        run_outcome run =
            run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 0.3km "
                         "--efficiency 0.5 --direction 30 --mom --radius 0.05 --json --am-tower " +
                c.height + " --keep-deck " + decks);
        ASSERT_EQ(run.status, 0) << run.err;
        nlohmann::json json = nlohmann::json::parse(run.out);
        const nlohmann::json& ripple = json["mom"]["ripple"];
        ASSERT_TRUE(ripple["error"].is_null()) << ripple["error"];
        EXPECT_DOUBLE_EQ(ripple["am_tower_wl"].get<double>(), c.wl);
        EXPECT_NEAR(ripple["db"].get<double>(), 2.1, 0.2) << "a resonant structure 0.3 wl from the tower";
        // The textbook ripple is repeated beside the computed one and must equal the screening's
        // own figure.
        EXPECT_EQ(ripple["textbook_ripple_db"], json["ripple_db"]);
        EXPECT_EQ(ripple["ripple_limit_non_directional_db"].get<double>(), 2.0);
        EXPECT_FALSE(ripple["worst_azimuth_deg"].is_null());
        std::string tower_deck = read_file(decks + "/structure-tower.nec");
        char top[32];
        // Nine significant digits between two spaces match a whole field of the deck: a quarter
        // wave is looked for as " 74.9481145 ".
        std::snprintf(top, sizeof top, " %.9g ", c.top_m);
        EXPECT_TRUE(has(tower_deck, top)) << top << " in\n" << tower_deck;
    }
    // Each kept run leaves its input deck and the solver's output under the same name. The names
    // cover the structure's three runs, the tower alone and the tower with the structure.
    for (const char* kept : {"structure-grounded", "structure-insulated", "structure-driven",
             "structure-tower", "structure-tower-structure"}) {
        EXPECT_TRUE(fs::exists(dir + "/degrees/" + kept + ".nec")) << kept;
        EXPECT_TRUE(fs::exists(dir + "/degrees/" + kept + ".out")) << kept;
    }
    remove_dir(dir);
}

TEST(CrossCheckCommandLine, WithoutNec2cTheCauseIsNamedAndTheTextbookStillPrints)
{
    // The environment setting for the child process only: a PATH without the solver stands for a
    // machine where nec2c is not installed.
    const std::string no_nec2c = "PATH=/nonexistent";
    const std::string cause = "nec2c was not found on PATH; install it (Debian package nec2c)";

    run_outcome text_run = run_kelmovix(quarter_wave, "", no_nec2c);
    // The status is 1 although the report is printed, so a script can tell that the cross-check is
    // missing.
    EXPECT_EQ(text_run.status, 1);
    EXPECT_EQ(text_run.err, "kelmovix: moment method: " + cause + "\n");
    EXPECT_TRUE(has(text_run.out, "23.15 mV/m at 1 mi       37.26 mV/m at 1 km")) << text_run.out;
    EXPECT_TRUE(has(text_run.out, "  Not computed: nec2c was not found on PATH;")) << text_run.out;
    EXPECT_TRUE(has(text_run.out, "Directional               yes")) << "the screening stays";

    run_outcome json_run = run_kelmovix(quarter_wave + " --json", "", no_nec2c);
    EXPECT_EQ(json_run.status, 1);
    nlohmann::json json = nlohmann::json::parse(json_run.out);
    EXPECT_EQ(json["mom"]["error"], cause);
    EXPECT_TRUE(json["mom"]["grounded"].is_null());
    // Compared to the last digit, since the textbook estimate must not depend on the solver. The
    // batch rows below must print the same digits.
    EXPECT_EQ(json["re_rad_mv_m_at_1km"].get<double>(), 37.25881162263451);

    // Said once for the batch, whatever its length; every row keeps its textbook numbers and
    // names the cause in its own cell, and a row with an error of its own still says it.
    std::string rows =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";
    for (int i = 0; i < 200; i++)
        rows += "a,1000,km,1.0,0.25,wl,1,km,0.5\n";
    rows += "bad,1000,km,1.0,0.25,wl,1,km,1.5\n";
    run_outcome batch_run = run_kelmovix("batch --mom", rows, no_nec2c);
    EXPECT_EQ(batch_run.status, 1);
    // Exact equality proves that the missing solver is named once and not 200 times, and that the
    // bad row's own message follows it.
    EXPECT_EQ(batch_run.err,
        "kelmovix: moment method: " + cause +
            "\n"
            "kelmovix: standard input:202: efficiency 1.5 is out of range: 0.1 to 0.9999\n");
    std::vector<std::string> lines = lines_of(batch_run.out);
    ASSERT_EQ(lines.size(), 202u);
    for (std::size_t i = 1; i <= 200; i++) {
        ASSERT_TRUE(has(lines[i], ",37.25881162263451,")) << lines[i];
        // The empty cells after "yes" show that neither an error nor a number was written. The
        // cause is the last cell, and the carriage return that ends a batch row pins it there.
        ASSERT_TRUE(has(lines[i], ",yes,,,,,,,,,,," + cause + "\r")) << "no error, no numbers: " << lines[i];
    }

    run_outcome sweep_run = run_kelmovix(
        "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --radius 0.05", "", no_nec2c);
    EXPECT_EQ(sweep_run.status, 1);
    // Only the first failing height is quoted, with the count of the failures before it, so a
    // missing solver does not print 231 messages.
    EXPECT_EQ(sweep_run.err,
        "kelmovix: 231 of 231 heights have no moment-method result; at 0.0500 wl: grounded run: " + cause +
            "\n");
    EXPECT_EQ(lines_of(sweep_run.out).size(), 232u);
}

TEST(CrossCheckCommandLine, SweepPrintsEveryHeightAndDrawsThePlot)
{
    std::string dir = make_temp_dir();
    const std::string station = "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5";
    run_outcome thin = run_kelmovix(station + " --radius 0.05 --plot " + dir + "/thin.svg");
    EXPECT_EQ(thin.status, 0) << thin.err;
    EXPECT_EQ(thin.err, "");
    std::vector<std::string> rows = lines_of(thin.out);
    // The heights run from 0.05 to 0.625 wl in steps of 0.0025, which makes 231 rows and one
    // header. Row 81 is therefore 0.05 + 80 x 0.0025 = 0.25 wl.
    ASSERT_EQ(rows.size(), 232u);
    EXPECT_EQ(rows[0],
        "height_wl,re_rad_mv_m_at_1km,mom_grounded_mv_m_at_1km,mom_insulated_mv_m_at_1km,mom_tuned_mv_m_at_"
        "1km,mom_detuned_mv_m_at_1km,mom_detuned_reactance_ohm,mom_error");
    // Finding the text at position 0 means that the row starts with it; the moment-method columns
    // after it are left open.
    EXPECT_EQ(rows[1].rfind("0.0500,18.7740,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[81].rfind("0.2500,37.2588,", 0), 0u) << rows[81];
    EXPECT_EQ(rows[231].rfind("0.6250,", 0), 0u) << rows[231];
    // The error is the last column, so a row without one ends in a comma.
    EXPECT_EQ(rows[81].back(), ',') << "no error";
    std::string svg = read_file(dir + "/thin.svg");
    EXPECT_TRUE(has(svg, "<svg"));
    EXPECT_TRUE(has(svg, "MoM detuned"));

    // A 1 m radius is too thick for 8 segments of the lowest heights at 1 MHz.
    run_outcome thick = run_kelmovix(station + " --radius 1 --plot " + dir + "/thick.svg");
    // Two radii of 1 m ask for segments of at least 2 m. The lowest height, 14.99 m, takes 7 and
    // the next, 15.74 m, also 7, but 16.49 m takes 8, so exactly two heights fail.
    EXPECT_EQ(thick.status, 1);
    EXPECT_EQ(thick.err.rfind(
                  "kelmovix: 2 of 231 heights have no moment-method result; at 0.0500 wl: structure "
                  "refused: 14.9896229 m of wire takes at most 7 segments no shorter than 2 radii of 1 m",
                  0),
        0u)
        << thick.err;
    // The refused heights keep their rows, so the table has the same length as the thin wire's.
    EXPECT_EQ(lines_of(thick.out).size(), 232u);
    EXPECT_TRUE(has(read_file(dir + "/thick.svg"), "<svg")) << "the heights it could model are drawn";
    remove_dir(dir);
}

} // namespace

// The skirt and the detuning flag through the real binary: estimate --mom and batch --mom.
#include "support/binary_run.h"
#include "support/csv_rows.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

// A tower at 1 MHz seen from 1 km in 1000 mV/m at 1 km, 0.3 m in radius.
std::string estimate_at(const std::string& height, const std::string& options)
{
    // The options go last, so a caller can add a skirt or --json without touching the rest. The
    // height brings its own unit: at 1 MHz the wavelength is 299.79 m, so 0.3wl is about 89.9 m
    // and 0.6wl about 179.9 m.
    return "estimate --field 1000@1km --freq 1.0 --height " + height +
        " --distance 1km --efficiency 0.5 --mom --radius 0.3 " + options;
}

// A skirt that fits the 0.3 m radius and 0.3 wl height used with it: its 1.3 m offset is past the
// least one accepted at that radius, 0.9 m, and its 60 m bond lies below the tower's top at about
// 89.9 m.
const std::string done_when_skirt = "--skirt-wires 4 --skirt-offset 1.3 --skirt-bottom 3 --skirt-top 60";

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Row 0 is the header, so data rows count from 1. A row too short for the column gives "", like a
// blank cell, while a missing column gives a text of its own: a test that expects a blank cell
// then fails when the column is gone.
std::string cell_of(const std::vector<std::vector<std::string>>& rows, size_t row, const std::string& column)
{
    // at() throws when the program printed nothing, which ends the test as a failure instead of
    // reading past the end.
    const std::vector<std::string>& header = rows.at(0);
    for (size_t i = 0; i < header.size(); i++)
        if (header[i] == column)
            return i < rows.at(row).size() ? rows[row][i] : "";
    return "(no column " + column + ")";
}

TEST(SkirtCommandLine, DetunedSkirtInTheReportAndTheJson)
{
    run_outcome json_run = run_kelmovix(estimate_at("0.3wl", done_when_skirt + " --json"));
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    // The value is copied out of the parsed document, which is a temporary and gone after this
    // statement. The reference to its skirt below points into this copy, so the copy must outlive
    // it.
    nlohmann::json mom = nlohmann::json::parse(json_run.out)["mom"];
    const nlohmann::json& skirt = mom["skirt"];
    EXPECT_EQ(skirt["wires"], 4);
    EXPECT_EQ(skirt["top_m"], 60.0);
    EXPECT_FALSE(skirt["top_found"].get<bool>());
    EXPECT_TRUE(skirt["error"].is_null());
    double grounded = mom["grounded"]["mv_m_at_1km"].get<double>();
    // A hundredth of the grounded field is ten times stricter than the tenth at which a reactance
    // counts as detuning.
    EXPECT_LT(skirt["mv_m_at_1km"].get<double>(), 0.01 * grounded);
    EXPECT_DOUBLE_EQ(skirt["grounded_share"].get<double>(), skirt["mv_m_at_1km"].get<double>() / grounded);
    EXPECT_TRUE(skirt["detunes"].get<bool>());
    // A negative reactance is a capacitor's, C = 1 / (2 pi f |X|): -100 ohm at 1 MHz would be
    // about 1592 pF. The JSON therefore fills the capacitance and leaves the inductance null.
    EXPECT_LT(skirt["reactance_ohm"].get<double>(), 0.0);
    EXPECT_TRUE(skirt["inductance_uh"].is_null());
    EXPECT_GT(skirt["capacitance_pf"].get<double>(), 0.0);

    run_outcome text = run_kelmovix(estimate_at("0.3wl", done_when_skirt));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(has(text.out, "  Skirt              4 wires 1.3 m from the axis, ring at 3 m, bond at 60 m"))
        << text.out;
    EXPECT_TRUE(has(text.out, "  Skirt detuned ")) << text.out;
    EXPECT_TRUE(has(text.out, "ohm ring to base (")) << text.out;
    EXPECT_FALSE(has(text.out, "does not detune")) << text.out;
}

// Re-checking an existing skirt: the field its reactance leaves, said to be no detuning when more
// than a tenth remains; and a tall tower, which neither a base nor a skirt reactance detunes.
TEST(SkirtCommandLine, GivenReactanceAndTallTowerSayWhatRemains)
{
    // Zero ohm joins the ring straight to the base. It is a value given by the user, so the report
    // judges it as it stands and says what the skirt leaves, where the run without the option
    // looks for a reactance that detunes.
    run_outcome shorted = run_kelmovix(estimate_at("0.3wl", done_when_skirt + " --skirt-reactance 0"));
    ASSERT_EQ(shorted.status, 0) << shorted.err;
    EXPECT_TRUE(has(shorted.out, "  Skirt leaves ")) << shorted.out;
    EXPECT_TRUE(has(shorted.out, "0.00 ohm ring to base, as given")) << shorted.out;
    EXPECT_TRUE(has(shorted.out, "This skirt reactance does not detune the structure")) << shorted.out;

    run_outcome tall = run_kelmovix(estimate_at("0.6wl", done_when_skirt));
    // Failing to detune is a finding of the report, not an error, so the exit status stays 0.
    ASSERT_EQ(tall.status, 0) << tall.err;
    EXPECT_TRUE(has(tall.out, "A base reactance does not detune this structure")) << tall.out;
    EXPECT_TRUE(has(tall.out, "A skirt reactance does not detune this structure")) << tall.out;
}

TEST(SkirtCommandLine, SkirtValuesThatCannotBeUsedAreRefused)
{
    // Each row holds the options added to the common command and the text that must appear in the
    // error output. The messages repeat the value as typed, so a change to how numbers are echoed
    // shows up here too.
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--skirt-wires 2 --skirt-offset 1.3 --skirt-bottom 3",
            "--skirt-wires 2 is not a skirt's count of wires: give 3 or 4, or 1"},
        {"--skirt-wires 4 --skirt-bottom 3",
            "--skirt-wires needs --skirt-offset (or --skirt-face-offset) and --skirt-bottom"},
        {"--skirt-wires 4 --skirt-offset 1.3 --skirt-face-offset 0.4 --skirt-bottom 3",
            "--skirt-offset 1.3 and --skirt-face-offset 0.4 are two distances for one skirt: give the one "
            "from the axis or the one from the faces"},
        {"--skirt-wires 4 --skirt-face-offset 0.4 --skirt-bottom 3",
            "--skirt-face-offset 0.4 is a distance from the faces: it needs --face-width"},
        {"--skirt-wires 4 --skirt-face-offset 0 --skirt-bottom 3",
            "--skirt-face-offset 0 is not a positive number of metres"},
        {"--skirt-wires 4 --skirt-offset 0 --skirt-bottom 3",
            "--skirt-offset 0 is not a positive number of metres"},
        {"--skirt-wires 4 --skirt-offset 1.3 --skirt-bottom 3 --skirt-top x",
            "--skirt-top x is not a positive number of metres"},
        {"--skirt-wires 4 --skirt-offset 1.3 --skirt-bottom 3 --skirt-reactance inf",
            "--skirt-reactance inf is not a reactance in ohms"},
        {"--skirt-offset 1.3", "--skirt-offset requires --skirt-wires"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // The common command gives a radius and no --face-width, which is why the offset from the
        // faces is refused in the fourth case.
        run_outcome run = run_kelmovix(estimate_at("0.3wl", c.options));
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(has(run.err, c.message)) << run.err;
        // A refused command prints nothing on standard output, so a script that reads it never
        // gets half a report.
        EXPECT_EQ(run.out, "");
    }
    // a skirt the model cannot hold is the cross-check's error: the rest of the report stands
    run_outcome close =
        run_kelmovix(estimate_at("0.3wl", "--skirt-wires 4 --skirt-offset 0.5 --skirt-bottom 3"));
    // Three radii of 0.3 m make 0.9 m, and the skirt stands at 0.5 m. The status is 1 here, not
    // the 2 of unusable options, and the reason appears both in the report's skirt line and in the
    // error output.
    EXPECT_EQ(close.status, 1);
    EXPECT_TRUE(has(close.out, "  Skirt              not computed:")) << close.out;
    EXPECT_TRUE(has(close.err, "give at least 0.9 m")) << close.err;
    EXPECT_TRUE(has(close.out, "  Grounded base")) << close.out;
}

TEST(SkirtCommandLine, BatchRowsTakeTheirOwnSkirts)
{
    // The second argument is what the program reads on standard input. The rows differ in their
    // skirt cells: complete, complete with a reactance of 0, all blank, and one lacking its
    // offset.
    run_outcome batch = run_kelmovix("batch --mom --radius 0.3",
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,skirt_wires,"
        "skirt_offset_m,skirt_bottom_m,skirt_top_m,skirt_reactance_ohm\n"
        "skirted,1000,km,1.0,0.3,wl,1,km,0.5,4,1.3,3,60,\n"
        "rechecked,1000,km,1.0,0.3,wl,1,km,0.5,4,1.3,3,60,0\n"
        "plain,1000,km,1.0,0.3,wl,1,km,0.5,,,,,\n"
        "bad,1000,km,1.0,0.3,wl,1,km,0.5,4,,3,60,\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err,
        "kelmovix: standard input:5: moment method: skirt_wires needs skirt_offset_m (or skirt_face_offset_m) "
        "and skirt_bottom_m\n");
    auto rows = csv_rows_of(batch.out);
    // The header and four rows: the row in error keeps its place in the output and carries its
    // message in mom_error.
    ASSERT_EQ(rows.size(), 5u);
    double grounded = std::stod(cell_of(rows, 1, "mom_grounded_mv_m_at_1km"));
    EXPECT_LT(std::stod(cell_of(rows, 1, "mom_skirt_mv_m_at_1km")), 0.01 * grounded);
    EXPECT_EQ(cell_of(rows, 1, "mom_skirt_detunes"), "yes");
    EXPECT_EQ(cell_of(rows, 1, "mom_skirt_top_m"), "60");
    EXPECT_LT(std::stod(cell_of(rows, 1, "mom_skirt_reactance_ohm")), 0.0);
    EXPECT_EQ(cell_of(rows, 1, "mom_skirt_inductance_uh"), "");
    // A typed 0 is a reactance to check, a blank cell a request to find one. Row 1 left it blank
    // and got a negative value; this row keeps its 0 and is judged not to detune.
    EXPECT_EQ(cell_of(rows, 2, "mom_skirt_reactance_ohm"), "0");
    EXPECT_EQ(cell_of(rows, 2, "mom_skirt_detunes"), "no");
    EXPECT_EQ(cell_of(rows, 3, "mom_skirt_mv_m_at_1km"), "");
    EXPECT_EQ(cell_of(rows, 3, "mom_skirt_detunes"), "");
    EXPECT_TRUE(has(cell_of(rows, 4, "mom_error"), "skirt_wires needs skirt_offset_m")) << batch.out;

    // without a skirt the batch has no skirt columns
    run_outcome plain = run_kelmovix("batch --mom --radius 0.3",
        "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n"
        "1000,km,1.0,0.3,wl,1,km,0.5\n");
    // The search is for the common start of the column names, so a single skirt heading left in
    // the output would fail it.
    EXPECT_FALSE(has(plain.out, "mom_skirt")) << plain.out;
}

// A lattice's skirt measured from its faces stands the faces' inradius further from the axis:
// W / (2 sqrt 3) for three faces, W / 2 for four.
TEST(SkirtCommandLine, OffsetFromTheFacesIsPlacedFromTheAxisWithTheLatticesFaces)
{
    // Worked out, the first skirt stands 1.2 + 0.6 / 3.4641 = 1.3732 m from the axis and the
    // second 1.2 + 0.25 = 1.45 m. The command is written out below because estimate_at gives a
    // radius, and here the tower is described by its face width.
    const struct {
        const char* lattice;
        double axis_offset_m;
    } cases[] = {
        {"--face-width 0.6 --faces 3 --skirt-wires 3 --skirt-face-offset 1.2", 1.2 + 0.6 / (2.0 * std::sqrt(3.0))},
        {"--face-width 0.5 --faces 4 --skirt-wires 4 --skirt-face-offset 1.2", 1.2 + 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lattice);
        run_outcome run = run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.3wl --distance 1km "
                                       "--efficiency 0.5 --mom --skirt-bottom 3 --skirt-top 60 --json " +
            std::string(c.lattice));
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json skirt = nlohmann::json::parse(run.out)["mom"]["skirt"];
        EXPECT_TRUE(skirt["error"].is_null()) << skirt;
        EXPECT_NEAR(skirt["offset_m"].get<double>(), c.axis_offset_m, 1e-12);
        EXPECT_TRUE(skirt["detunes"].get<bool>());
    }

    // a row's own face width places its skirt; a row with both distances, or with one from the
    // faces and no face width, is refused with its values
    run_outcome batch = run_kelmovix("batch --mom --radius 0.3",
        "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,face_width,faces,"
        "skirt_wires,skirt_offset_m,skirt_face_offset_m,skirt_bottom_m,skirt_top_m\n"
        "1000,km,1.0,0.3,wl,1,km,0.5,0.6,3,3,,1.2,3,60\n"
        "1000,km,1.0,0.3,wl,1,km,0.5,0.6,3,3,1.3732050807568877,,3,60\n"
        "1000,km,1.0,0.3,wl,1,km,0.5,0.6,3,3,1.4,1.2,3,60\n"
        "1000,km,1.0,0.3,wl,1,km,0.5,,,3,,1.2,3,60\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err,
        "kelmovix: standard input:4: moment method: skirt_offset_m 1.4 and skirt_face_offset_m 1.2 are two "
        "distances for one skirt: give the one from the axis or the one from the faces\n"
        "kelmovix: standard input:5: moment method: skirt_face_offset_m 1.2 is a distance from the faces: it "
        "needs face_width\n");
    auto rows = csv_rows_of(batch.out);
    ASSERT_EQ(rows.size(), 5u);
    // Two blank cells would compare equal, so the first must be shown to hold a value before the
    // comparison means anything.
    EXPECT_NE(cell_of(rows, 1, "mom_skirt_reactance_ohm"), "");
    // The second row gives 1.2 + 0.6 / (2 sqrt 3) in all the digits of a double, so both rows
    // describe one skirt and their reactances must agree as printed text.
    EXPECT_EQ(cell_of(rows, 1, "mom_skirt_reactance_ohm"), cell_of(rows, 2, "mom_skirt_reactance_ohm"));
}

// A base reactance detunes a structure when it leaves no more than a tenth of the grounded field:
// at 0.3 m radius that tenth falls between 0.58 wl (9.9%) and 0.585 wl (10.9%).
TEST(SkirtCommandLine, DetunesColumnSaysWhetherTheBaseReactanceDetunesAtTheThreshold)
{
    // The heights close in on the threshold from both sides. The height also serves as the row's
    // location, and i + 1 below steps over the header.
    const struct {
        const char* height;
        const char* detunes;
    } cases[] = {{"0.55", "yes"}, {"0.58", "yes"}, {"0.585", "no"}, {"0.59", "no"}, {"0.61", "no"}};
    std::string input =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";
    for (const auto& c : cases)
        input += std::string(c.height) + ",1000,km,1.0," + c.height + ",wl,1,km,0.5\n";
    run_outcome batch = run_kelmovix("batch --mom --radius 0.3", input);
    ASSERT_EQ(batch.status, 0) << batch.err;
    auto rows = csv_rows_of(batch.out);
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].height);
        EXPECT_EQ(cell_of(rows, i + 1, "mom_detuned_detunes"), cases[i].detunes);
        // the same word as the estimate's JSON gives
        run_outcome json = run_kelmovix(estimate_at(std::string(cases[i].height) + "wl", "--json"));
        // The JSON holds a boolean and the CSV a word, so the boolean is turned into the column's
        // word before the two are compared.
        bool detunes = nlohmann::json::parse(json.out)["mom"]["detuned"]["detunes"].get<bool>();
        EXPECT_EQ(detunes ? "yes" : "no", std::string(cases[i].detunes));
    }
}

// The sweep keeps the skirt's metres at every height; a height below the bond is bonded at its top.
TEST(SkirtCommandLine, SweepKeepsTheSkirtInMetresAndBondsShortHeightsAtTheirTop)
{
    run_outcome sweep = run_kelmovix("sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 "
                                     "--radius 0.3 " +
        done_when_skirt);
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    std::vector<std::vector<std::string>> rows = csv_rows_of(sweep.out);
    // The header and 231 heights. Row 1 is 0.05 wl and row 101 is 0.3 wl, so the step is 0.25 /
    // 100 = 0.0025 wl and the last height 0.05 + 230 x 0.0025 = 0.625 wl.
    ASSERT_EQ(rows.size(), 232u);
    // The sweep's cells are read by position below, so these headings pin the order first: a
    // column put in before them fails here.
    EXPECT_EQ(rows[0][7], "mom_skirt_mv_m_at_1km");
    EXPECT_EQ(rows[0][9], "mom_skirt_top_m");
    EXPECT_EQ(rows[0].back(), "mom_error");
    // 0.05 wl is 14.990 m (of the physical wavelength): bonded at its top; 0.3 wl keeps the 60 m bond
    // and gives the estimate's skirt
    EXPECT_EQ(rows[1][0], "0.0500");
    EXPECT_EQ(rows[1][9], "14.9896");
    EXPECT_EQ(rows[101][0], "0.3000");
    EXPECT_EQ(rows[101][9], "60.0000");
    nlohmann::json skirt = nlohmann::json::parse(
        run_kelmovix(estimate_at("0.3wl", done_when_skirt + " --json")).out)["mom"]["skirt"];
    char reactance[32];
    // The sweep prints four decimals and the JSON more, so the JSON's value is cut to the same
    // format before the texts are compared.
    std::snprintf(reactance, sizeof reactance, "%.4f", skirt["reactance_ohm"].get<double>());
    EXPECT_EQ(rows[101][8], reactance);
}

} // namespace

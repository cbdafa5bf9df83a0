// `kelmovix study` and `batch --study` through the real binary.
#include "model/vertical_pattern.h"
#include "support/binary_run.h"
#include "support/files.h"
#include "support/text_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Binary mode keeps the line ends exactly as given. The stream is a temporary, closed at the end
// of the statement, so the whole text is on disk before the program under test opens it. An
// existing file is replaced, which is how tests swap the fixture's towers or structures for their
// own.
void write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Two quarter-wave towers a quarter-wave apart on a north line through the reference point, the
// north one leading by 90 degrees and placed from the south one: the null is due north.
const char cardioid_towers[] = "Tower,Field_Ratio,Phase_Deg,Spacing_Deg,Orientation_Deg,Ref,Height_Deg\n"
                               "S,1,0,45,180,origin,90\n"
                               "N,1,90,90,0,previous,90\n";

// A resonant structure 300 m into the null, and one 16 km away.
const char two_structures[] = "location,height,height_unit,distance,distance_unit,direction,base,radius_m\n"
                              "In the null,0.25,wl,300,m,0,grounded,0.3\n"
                              "Far away,0.25,wl,16,km,180,,0.3\n";

// Gives each test a directory of its own with a towers and a structures file in it. The members
// are initialised in the order they are declared, so dir must stay ahead of the two paths built
// from it.
struct study_files {
    std::string dir = make_temp_dir();
    std::string towers = dir + "/towers.csv";
    std::string structures = dir + "/structures.csv";
    study_files()
    {
        write(towers, cardioid_towers);
        write(structures, two_structures);
    }
    // Runs when the test's scope ends, also when a failed ASSERT returns early, so the files of a
    // failed test go as well.
    ~study_files() { remove_dir(dir); }
    // The command without a structure: the caller adds --structures or the options of a single
    // one. An RMS is given, so k follows from it; a test that wants k from the power writes its
    // own command.
    std::string station() const { return "study --towers " + towers + " --freq 1.0 --power 5 --rms 1000"; }
};

TEST(StudyCommandLine, ReportGivesTheStationEachStructureTheVerdictAndTheDetunedVerdict)
{
    study_files f;
    run_outcome run = run_kelmovix(f.station() + " --structures " + f.structures + " --detune");
    ASSERT_EQ(run.status, 0) << run.err;
    // A successful study is silent on the error output, so a new warning would show up here.
    EXPECT_EQ(run.err, "");
    // k = 1000 / sqrt 2, Q = 0.025 x 1000, E_std RMS 1.05 sqrt(1000^2 + 25^2)
    for (const char* shown :
        {"Directional-array study, horizontal plane", "  k                  707.107",
            "  Q                  25 mV/m at 1 km (47 CFR 73.150's formula)",
            "E_th 1000.00, E_std 1050.33, E_aug 1050.33 mV/m at 1 km",
            "Modelled alone     RMS 1000.00 mV/m at 1 km", "  In the null\n", "  Far away\n",
            "Verdict\n  exceeds the standard pattern, largest excess ",
            "detuned: within the standard pattern", "Detuned together, in the array's field\n  In the null\n",
            "The reactances of each structure alone already bring it within; these\n  leave the most "
            "margin."})
        EXPECT_TRUE(has(run.out, shown)) << shown << "\n" << run.out;
    // The report is meant for an 80-column terminal, and long names or sentences must wrap within
    // it.
    for (const std::string& line : lines_of(run.out))
        EXPECT_LE(line.size(), 80u) << line;
}

// The licence's own Q replaces the formula's: the standard pattern widens and the structure's
// excess over it falls by what that pattern gained, and the outputs say where Q came from.
TEST(StudyCommandLine, ALicencesOwnQReplacesTheFormulas)
{
    study_files f;
    // The two runs differ in --q alone, so whatever changes between them comes from Q.
    run_outcome formula = run_kelmovix(f.station() + " --structures " + f.structures + " --json");
    run_outcome given = run_kelmovix(f.station() + " --structures " + f.structures + " --q 60 --json");
    ASSERT_EQ(formula.status, 0) << formula.err;
    ASSERT_EQ(given.status, 0) << given.err;
    nlohmann::json a = nlohmann::json::parse(formula.out), b = nlohmann::json::parse(given.out);
    EXPECT_DOUBLE_EQ(a["station"]["q_mv_m"].get<double>(), 25.0);
    EXPECT_EQ(a["station"]["q_from"], "formula");
    EXPECT_DOUBLE_EQ(b["station"]["q_mv_m"].get<double>(), 60.0);
    EXPECT_EQ(b["station"]["q_from"], "option");
    // 1.05 sqrt(1000^2 + 60^2)
    EXPECT_NEAR(b["station"]["rms_std"].get<double>(), 1051.8883021, 1e-6);
    // In the null the standard pattern is 1.05 Q: the same field exceeds it by 20 log10(60 / 25) less.
    double in_null_formula = a["structures"][0]["alone"]["largest_excess_db"].get<double>();
    // The ratio 60 / 25 is worth about 7.6 dB in the null itself. The largest excess is taken
    // round the whole circle and may lie at another azimuth in each run, so the test asks for a
    // smaller value and not for that exact drop.
    double in_null_given = b["structures"][0]["alone"]["largest_excess_db"].get<double>();
    EXPECT_LT(in_null_given, in_null_formula);
    run_outcome text = run_kelmovix(f.station() + " --structures " + f.structures + " --q 60");
    EXPECT_TRUE(has(text.out, "  Q                  60 mV/m at 1 km (given with --q, the licence's own)"))
        << text.out;
}

// A lossy detuning network leaves more of the structure's field than the rule's lossless one, and
// the report says which was used.
TEST(StudyCommandLine, DetuningNetworksWithACoilsLossLeaveMore)
{
    study_files f;
    std::string args = f.station() + " --structures " + f.structures + " --detune --json";
    run_outcome lossless = run_kelmovix(args);
    run_outcome coil = run_kelmovix(args + " --coil-q 100 --base-loss 1");
    ASSERT_EQ(lossless.status, 0) << lossless.err;
    ASSERT_EQ(coil.status, 0) << coil.err;
    nlohmann::json ideal = nlohmann::json::parse(lossless.out)["detuned"];
    nlohmann::json lossy = nlohmann::json::parse(coil.out)["detuned"];
    // No loss is written as 0 ohm of base loss but as a null coil Q, because no finite Q stands
    // for a lossless coil.
    EXPECT_EQ(ideal["network_base_loss_ohm"], 0.0);
    EXPECT_TRUE(ideal["network_coil_q"].is_null());
    EXPECT_EQ(lossy["network_coil_q"], 100.0);
    const nlohmann::json& a = ideal["detuned_structures"][0];
    const nlohmann::json& b = lossy["detuned_structures"][0];
    EXPECT_EQ(a["loss_ohm"], 0.0);
    // The network's loss is the base loss plus |X| / Q: a reactance of -200 ohm with these options
    // would give 1 + 200 / 100 = 3 ohm. The absolute value matters, since a capacitive reactance
    // is negative and would otherwise lower the loss.
    EXPECT_NEAR(b["loss_ohm"].get<double>(), 1.0 + std::fabs(b["reactance_ohm"].get<double>()) / 100.0, 1e-6);
    EXPECT_GT(b["residual_share"].get<double>(), a["residual_share"].get<double>());

    // No base loss is given this time, so the heading speaks of the coil's Q alone.
    run_outcome text = run_kelmovix(f.station() + " --structures " + f.structures + " --detune --coil-q 100");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(has(text.out, "Detuned (networks of coils or capacitors of Q 100)")) << text.out;
    EXPECT_TRUE(has(text.out, " ohm in series\n")) << text.out;
    run_outcome plain = run_kelmovix(f.station() + " --structures " + f.structures + " --detune");
    EXPECT_TRUE(has(plain.out, "Detuned (lossless networks, as 47 CFR 1.30002(c) models them)")) << plain.out;
}

// A tower's name fills its column, or is cut with a mark that tells it is cut; in characters, so
// that a name in UTF-8 is neither split nor set off its column.
TEST(StudyCommandLine, TowerNamesTooLongForTheTableAreCutWithAMark)
{
    study_files f;
    // The column holds 12 characters. A longer name keeps 9 and gets three dots, so "South tower
    // 1985" becomes "South tow..."; a name of exactly 12 stays whole. The second name has a
    // two-byte letter, and counting bytes would cut it one character too early. These headings are
    // in lower case and the cardioid's are not: both are read.
    write(f.towers,
        "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,ref,height_deg\n"
        "South tower 1985,1,0,45,180,origin,90\n"
        "N\xc3\xb6rdlicher Mast,1,90,90,0,previous,90\n"
        "Twelve chars,0.5,0,90,90,origin,90\n");
    run_outcome run =
        run_kelmovix(f.station() + " --height 0.25wl --distance 1km --direction 0 --radius 0.3");
    ASSERT_EQ(run.status, 0) << run.err;
    // The newline and the spaces around each name are part of the check, since they fix where the
    // next column starts.
    for (const char* shown :
        {"\n  South tow...      1 ", "\n  N\xc3\xb6rdliche...      1 ", "\n  Twelve chars    0.5 "})
        EXPECT_TRUE(has(run.out, shown)) << shown << "\n" << run.out;
}

// A towers file's top_loaded_switch and heights A and B give each tower the rule's f(theta): above
// the horizon E_th is k f(theta) times the array factor, so a top-loaded array's stands to a plain
// one's of the same towers as their k f(theta) do.
TEST(StudyCommandLine, TopLoadedTowersTakeTheirOwnVerticalFactorAboveTheHorizon)
{
    study_files f;
    // Both towers have A = 60 and B = 30 degrees. The plain file below places the same two towers
    // with the same ratios and phases, so the array factor is the same in both studies and cancels
    // in their ratio.
    write(f.towers,
        "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,ref,height_deg,top_loaded_switch,"
        "topload_a_deg,topload_b_deg\n"
        "S,1,0,0,0,origin,90,1,60,30\nN,0.9,105,90,20,origin,90,1,60,30\n");
    std::string plain_towers = f.dir + "/plain.csv";
    write(plain_towers,
        "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,ref,height_deg\n"
        "S,1,0,0,0,origin,90\nN,0.9,105,90,20,origin,90\n");
    // Without --rms each station gets its k from the power, so the two values of k can differ and
    // have to enter the expected ratio.
    std::string rest = " --freq 1 --power 5 --elevation 30 --height 30m --distance 5km --direction 0 --json";
    run_outcome loaded = run_kelmovix("study --towers " + f.towers + rest);
    run_outcome plain = run_kelmovix("study --towers " + plain_towers + rest);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    nlohmann::json a = nlohmann::json::parse(loaded.out), b = nlohmann::json::parse(plain.out);
    double f_loaded =
        vertical_factor({.kind = tower_kind::top_loaded, .height_deg = 60, .loading_deg = 30}, 30);
    double f_plain = vertical_factor({.kind = tower_kind::plain, .height_deg = 90}, 30);
    // Were the two vertical factors equal, the ratio below would hold even if the program ignored
    // the loading. This makes sure that the comparison can fail.
    ASSERT_GT(std::fabs(f_loaded - f_plain), 1e-3);
    double expected =
        a["station"]["k"].get<double>() * f_loaded / (b["station"]["k"].get<double>() * f_plain);
    // The ratio must be the same in all directions, so three azimuths stand for the circle. The
    // azimuth serves as the index because the default step is one degree, and elevation 0 of the
    // list is the 30 degrees asked for.
    for (int azimuth : {0, 90, 200})
        EXPECT_NEAR(a["elevations"][0]["e_th"][azimuth].get<double>() /
                b["elevations"][0]["e_th"][azimuth].get<double>(),
            expected, 1e-9 * expected)
            << azimuth;
}

TEST(StudyCommandLine, JsonCsvAndPlotCarryThePatternAtEveryAzimuth)
{
    study_files f;
    std::string csv = f.dir + "/pattern.csv";
    std::string plot = f.dir + "/pattern.svg";
    // A step of 2 degrees gives 360 / 2 = 180 azimuths, from 0 to 358. One run writes all three
    // outputs, so the JSON, the CSV and the plot come from the same study.
    run_outcome run = run_kelmovix(f.station() + " --structures " + f.structures +
        " --detune --step 2 --json --csv " + csv + " --plot " + plot);
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json json = nlohmann::json::parse(run.out);
    const nlohmann::json& pattern = json["pattern"];
    for (const char* name : {"azimuth_deg", "e_th", "e_std", "e_aug", "e_alone", "e_with", "excess_db",
             "e_detuned", "excess_detuned_db"})
        EXPECT_EQ(pattern[name].size(), 180u) << name;
    EXPECT_NEAR(json["station"]["k"].get<double>(), 1000.0 / std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(json["with_structures"]["exceeds"].get<bool>());
    EXPECT_FALSE(json["detuned"]["exceeds"].get<bool>());
    EXPECT_EQ(json["detuned"]["detuned_structures"].size(), 1u) << "only the one in the null";
    // The far structure alone keeps within the standard pattern, which is why the list of detuned
    // structures above holds one entry.
    EXPECT_EQ(json["structures"][1]["alone"]["exceeds"], false);

    std::vector<std::string> rows = lines_of(read_file(csv));
    ASSERT_EQ(rows.size(), 181u);
    // The rows end in CR LF and lines_of splits at the LF, so the CR stays at the end of each line
    // and belongs in the expected text.
    EXPECT_EQ(rows[0], "azimuth_deg,e_th,e_std,e_aug,e_alone,e_with,excess_db,e_detuned,excess_detuned_db\r");
    // With the header at 0 and 2 degrees a row, row 91 is azimuth 90 x 2 = 180. Due south the two
    // fields add in phase, so E_th is 2k = 2 x 707.107 = 1414.21.
    EXPECT_EQ(rows[91].rfind("180,1414.2135623", 0), 0u) << rows[91];
    EXPECT_TRUE(has(read_file(plot), "<svg"));
}

// A name with an escape sequence in it, which no output may pass on to a terminal.
TEST(StudyCommandLine, TheStationsNameIsInEveryOutputWithItsControlsShown)
{
    study_files f;
    std::string csv = f.dir + "/pattern.csv";
    std::string plot = f.dir + "/pattern.svg";
    // The arguments pass through a shell, whose printf turns \033 into a real escape byte; the
    // doubled backslash keeps the C++ compiler from doing it first. The name also starts with a
    // space.
    const std::string named = f.station() + " --station-name \"$(printf ' WXYZ-AM \\033[2J')\"" +
        " --structures " + f.structures + " --csv " + csv + " --plot " + plot;
    // The escape byte is shown as ^[ and the leading space is dropped. The [2J after it is plain
    // text and stays.
    const std::string shown = "WXYZ-AM ^[[2J";
    run_outcome text = run_kelmovix(named);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(has(text.out, "Station\n  Name               " + shown + "\n")) << text.out;
    // The visible form alone is not enough: the raw byte must be absent from the whole report.
    EXPECT_FALSE(has(text.out, "\033"));
    std::vector<std::string> rows = lines_of(read_file(csv));
    ASSERT_EQ(rows.size(), 361u);
    EXPECT_EQ(rows[0], "azimuth_deg,e_th,e_std,e_aug,e_alone,e_with,excess_db,station_name\r");
    // The last cell is found from the end of the row: the 2 added to the name's length counts the
    // comma before it and the CR after it.
    EXPECT_EQ(rows[1].substr(rows[1].size() - shown.size() - 2), "," + shown + "\r");
    std::string svg = read_file(plot);
    EXPECT_TRUE(has(svg, shown + ": 1 MHz, 5 kW")) << "the plot's title names the station";

    run_outcome json = run_kelmovix(named + " --json");
    ASSERT_EQ(json.status, 0) << json.err;
    // JSON could carry the byte as an escape of its own, but it gives the same visible form as the
    // other outputs.
    EXPECT_EQ(nlohmann::json::parse(json.out)["station"]["name"], shown);
    run_outcome unnamed = run_kelmovix(f.station() + " --structures " + f.structures + " --json");
    // A station without a name has null here, so a reader can tell it from an empty name.
    EXPECT_TRUE(nlohmann::json::parse(unnamed.out)["station"]["name"].is_null());
}

TEST(StudyCommandLine, OneTowerStudyGivesTheEstimatesRipple)
{
    // Both commands take this same structure, so their results can differ only by the way each
    // command models and reports it.
    const std::string structure = " --height 0.25wl --distance 0.3km --radius 0.05";
    // A single vertical tower radiates alike in all directions, so the 45 degrees turn the picture
    // without changing the size of the largest change.
    run_outcome study =
        run_kelmovix("study --am-tower 90deg --freq 1.0 --power 1 --direction 45 --json" + structure);
    ASSERT_EQ(study.status, 0) << study.err;
    run_outcome estimate = run_kelmovix(
        "estimate --field 1000@1km --freq 1.0 --efficiency 0.5 --mom --am-tower 90deg --json" + structure);
    ASSERT_EQ(estimate.status, 0) << estimate.err;
    // The study's largest change from the pattern without the structure and the estimate's ripple
    // are one quantity under two names, so they must agree to 0.005 dB.
    double change = nlohmann::json::parse(study.out)["with_structures"]["largest_change_db"].get<double>();
    double ripple = nlohmann::json::parse(estimate.out)["mom"]["ripple"]["db"].get<double>();
    EXPECT_NEAR(change, ripple, 0.005);
}

TEST(StudyCommandLine, InputErrorsNameTheValueAndExitTwo)
{
    study_files f;
    std::string bad = f.dir + "/bad.csv";
    std::string twins = f.dir + "/twins.csv";
    // Both structures stand 1 km due north of the tower, so the distance between them is 0
    // whatever their heights.
    write(twins,
        "location,height,height_unit,distance,distance_unit,direction\nP,0.25,wl,1,km,0\nQ,0.2,wl,1,km,0\n");
    // A case with a towers text gives in args the tail of a study command; one without gives the
    // whole command. Some numbers are worked out at 1 MHz, where a degree is 0.8328 m: a spacing
    // of 0.01 degrees is the 0.008 m in the message, and tower B at 37.225821 degrees stands about
    // 31 m north, where --distance 31m puts the structure. The trailing comma in "15," leaves an
    // empty elevation, hence the two spaces in its message.
    struct {
        const char* label;
        std::string towers;
        std::string args;
        std::string message;
    } cases[] = {
        {"an elevation past the rule's", cardioid_towers, " --power 5 --rms 1000 --elevation 0,95",
            "--elevation 95 is out of range: 0 to 89 degrees"},
        {"an elevation twice", cardioid_towers, " --power 5 --rms 1000 --elevation 15,30,15",
            "--elevation 15 is given twice"},
        {"an empty elevation", cardioid_towers, " --power 5 --rms 1000 --elevation 15,",
            "--elevation  is not a number"},
        {"the AM tower's lattice with a towers file", cardioid_towers, " --power 5 --am-face-width 2",
            "--am-face-width 2 is the AM tower's wire: it needs --am-tower"},
        {"one tower above the horizon", "", "study --am-tower 90 --freq 1 --power 1 --elevation 15",
            "--elevation 15 is for a directional station"},
        {"one tower with an RMS", "", "study --am-tower 90 --freq 1 --power 1 --rms 300",
            "--rms 300 is for a directional station"},
        {"one tower with a Q", "", "study --am-tower 90 --freq 1 --power 1 --q 30",
            "--q 30 is for a directional station's standard pattern"},
        {"a Q below none", cardioid_towers, " --power 5 --rms 1000 --q -1",
            "--q -1 is out of range: 0 to 10000 mV/m at 1 km"},
        {"a tower of a special formula",
            "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,height_deg,top_loaded_switch\n"
            "A,1,0,0,0,90,3\n",
            " --power 5 --rms 1000",
            ".csv:2: tower A is given by special formula 3 (47 CFR 73.160), which the model does not take"},
        {"the first tower placed from the one before",
            "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,ref,height_deg\nA,1,0,0,0,previous,90\n",
            " --power 5", ".csv:2: ref previous on the first tower"},
        {"a tower out of the chart",
            "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,height_deg\nA,1,0,0,0,300\n",
            " --power 5", ".csv:2: height_deg 300 is out of range: 18 to 225 electrical degrees"},
        {"a step that does not divide the circle", cardioid_towers, " --power 5 --rms 1000 --step 7",
            "--step 7 does not divide 360 degrees"},
        {"a structure with no direction", cardioid_towers,
            " --power 5 --rms 1000 --height 0.25wl --distance 1km",
            "--direction is missing: the study needs the structure's direction"},
        {"a base that is no base", cardioid_towers,
            " --power 5 --rms 1000 --height 0.25wl --distance 1km --direction 0 --base floating",
            "--base floating is not grounded, insulated or a base reactance in ohms"},
        {"a coil's Q without the detuning", cardioid_towers,
            " --power 5 --rms 1000 --height 0.25wl --distance 1km --direction 0 --coil-q 100",
            "--coil-q is the detuning network's loss: give it with --detune"},
        {"a base loss without the detuning", cardioid_towers,
            " --power 5 --rms 1000 --height 0.25wl --distance 1km --direction 0 --base-loss 2",
            "--base-loss is the detuning network's loss: give it with --detune"},
        {"two towers inside each other's radii",
            "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,height_deg\nA,1,0,0,0,90\nB,1,0,0.01,0,"
            "90\n",
            " --power 5 --rms 1000", "tower B stands 0.008 m from tower A, inside the two wires' radii"},
        {"two structures at one place", "",
            "study --am-tower 90 --freq 1 --power 1 --radius 0.05 --structures " + twins,
            "structure Q stands 0 m from structure P, inside the two wires' radii"},
        {"the structure of the options on a tower",
            "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,height_deg\nA,1,0,0,0,90\nB,1,90,37."
            "225821,0,90\n",
            " --power 5 --rms 1000 --height 0.25wl --distance 31m --direction 0 --radius 0.05",
            "moment method: structure stands 0 m from tower B, inside the two wires' radii"},
        {"a plot of an unknown kind", cardioid_towers,
            " --power 5 --rms 1000 --height 0.25wl --distance 1km --direction 0 --plot x.gif",
            "--plot x.gif names no format gnuplot draws here: give .svg, .png or .pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string args = c.args;
        if (!c.towers.empty()) {
            // The same file is overwritten for each case. Its directory changes from run to run,
            // so the expected messages start at ".csv:2:", the first data row after the header.
            write(bad, c.towers);
            args = "study --towers " + bad + " --freq 1.0" + c.args;
            // A case that is not about the structure gets an ordinary one, so that the refusal
            // comes from the value under test and not from a missing structure. A case that brings
            // its own --height is left alone, or the one testing a missing --direction would be
            // handed a direction.
            if (!has(args, "--height"))
                args += " --height 0.25wl --distance 1km --direction 0";
        } else if (!has(args, "--structures")) {
            // The same default for a one-tower command, except where a structures file already
            // supplies the structures.
            args += " --height 0.25wl --distance 1km --direction 0";
        }
        run_outcome run = run_kelmovix(args);
        // Status 2 stands for input that cannot be used; a model that fails gives 1.
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_TRUE(has(run.err, c.message)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(StudyCommandLine, AnAugmentationBelowThePatternIsAnInputError)
{
    study_files f;
    std::string augment = f.dir + "/augment.csv";
    // Due south the pattern is at its largest: E_th is 1414.2, so the standard pattern is 1.05
    // sqrt(1414.2^2 + 25^2), about 1485 mV/m. The 1000 asked for lies well below it, and an
    // augmentation may only raise the pattern.
    write(augment, "azimuth_deg,span_deg,radiation_mv_m\n180,20,1000\n");
    run_outcome run =
        run_kelmovix(f.station() + " --augment " + augment + " --height 0.25wl --distance 1km --direction 0");
    EXPECT_EQ(run.status, 2);
    // the user's input, not the model's failure
    EXPECT_EQ(
        run.err.rfind("kelmovix: the augmentation at 180 degrees asks for 1000 mV/m, below the pattern's", 0),
        0u)
        << run.err;
}

TEST(StudyCommandLine, ElevationsGiveEachItsWorstItsRowsAndItsCurve)
{
    study_files f;
    std::string csv = f.dir + "/pattern.csv", plot = f.dir + "/pattern.svg", horizon = f.dir + "/horizon.csv";
    std::string structure = " --structures " + f.structures + " --step 2";
    run_outcome run =
        run_kelmovix(f.station() + structure + " --elevation 0,15,30,45 --csv " + csv + " --plot " + plot);
    ASSERT_EQ(run.status, 0) << run.err;
    // The elevations are padded to line up in the report, so the spaces before 0, 15 and 45 are
    // part of what is checked.
    for (const char* shown : {"Directional-array study, elevations 0, 15, 30, 45 deg", "deg, 0 deg up\n",
             "\n       0 deg up   largest excess ", "\n      15 deg up   ", "\n      45 deg up   "})
        EXPECT_TRUE(has(run.out, shown)) << shown << "\n" << run.out;
    std::vector<std::string> rows = lines_of(read_file(csv));
    // One header for the whole file, then 180 azimuths for each of the 4 elevations: 721 lines.
    ASSERT_EQ(rows.size(), 1u + 4 * 180);
    EXPECT_EQ(rows[0], "elevation_deg,azimuth_deg,e_th,e_std,e_aug,e_alone,e_with,excess_db\r");
    EXPECT_EQ(rows[181].rfind("15,0,", 0), 0u) << rows[181];
    // the horizon's rows are the horizon-only study's, the elevation before them
    ASSERT_EQ(run_kelmovix(f.station() + structure + " --csv " + horizon).status, 0);
    std::vector<std::string> alone = lines_of(read_file(horizon));
    // Comparing whole lines shows that asking for more elevations changes no digit of the
    // horizon's results, besides adding the column in front.
    for (size_t i = 1; i <= 180; i++)
        EXPECT_EQ(rows[i], "0," + alone[i]) << i;
    std::string svg = read_file(plot);
    EXPECT_TRUE(has(svg, "45 deg up: with the structures")) << "a curve an elevation";

    // The horizon is not added when it is not asked for: the list has the single elevation given,
    // and the worst case can then lie nowhere else.
    run_outcome json = run_kelmovix(f.station() + structure + " --elevation 30 --json");
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j["elevations"].size(), 1u);
    EXPECT_EQ(j["elevations"][0]["elevation_deg"], 30.0);
    EXPECT_EQ(j["elevations"][0]["e_std"].size(), 180u);
    EXPECT_EQ(j["with_structures"]["largest_excess_elevation_deg"], 30.0);
}

TEST(StudyCommandLine, DetunedTogetherTheCoupledPairIsBroughtWithin)
{
    // two 0.62 wl structures 200 m north of the south tower, in the null, 5 degrees apart
    study_files f;
    // The towers file has its south tower on the reference point, so distances and directions
    // count from that tower. At 200 m, 5 degrees put the pair 2 x 200 x sin 2.5 = 17.4 m apart, a
    // small part of the 299.79 m wavelength, so each strongly affects the other.
    std::string pair = f.dir + "/pair.csv", towers = f.dir + "/south.csv";
    write(pair,
        "location,height,height_unit,distance,distance_unit,direction\nA,0.62,wl,200,m,0\nB,0.62,wl,200,m,"
        "5\n");
    write(towers,
        "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,height_deg\nS,1,0,0,0,90\nN,1,90,90,0,90\n");
    std::string station = "study --towers " + towers + " --freq 1.0 --power 5 --rms 1000";
    run_outcome run = run_kelmovix(station + " --structures " + pair + " --radius 0.3 --detune --json");
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    // These three values belong together: the reactances found for each structure by itself still
    // leave an excess, those found for the pair do not, and plane_wave_within is false. The
    // sentence checked in the text report below says the same.
    EXPECT_TRUE(j["detuned"]["exceeds"].get<bool>());
    EXPECT_FALSE(j["detuned_together"]["exceeds"].get<bool>());
    EXPECT_FALSE(j["detuned_together"]["plane_wave_within"].get<bool>());
    ASSERT_EQ(j["detuned_together"]["detuned_structures"].size(), 2u);
    // No --step is given, so the pattern has one value a degree.
    EXPECT_EQ(j["pattern"]["e_detuned_together"].size(), 360u);
    run_outcome text = run_kelmovix(station + " --structures " + pair + " --radius 0.3 --detune");
    EXPECT_TRUE(
        has(text.out, "  These bring it within, where the reactances of each structure alone do not.\n"))
        << text.out;
}

TEST(StudyCommandLine, WithoutAnRmsKComesFromThePower)
{
    study_files f;
    // The command is written out because the fixture's own carries --rms, which would fix k and
    // hide the path under test.
    run_outcome run = run_kelmovix(
        "study --towers " + f.towers + " --freq 1.0 --power 5 --structures " + f.structures + " --json");
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["station"]["k_from"], "power");
    // the modelled array takes the RMS of E_th that k gives
    EXPECT_NEAR(j["station"]["modelled_rms_mv_m"].get<double>(), j["station"]["rms_th"].get<double>(), 1e-6);
}

TEST(StudyCommandLine, MoreStructuresThanOneModelTakesAreRefusedBeforeAnyRun)
{
    study_files f;
    // One structure more than the limit of 24, each 10 degrees from the last so that no two share
    // a place and the count is the one thing wrong.
    std::string many = "location,height,height_unit,distance,distance_unit,direction\n";
    for (int i = 0; i < 25; i++)
        many += "s" + std::to_string(i) + ",0.1,wl,1,km," + std::to_string(i * 10) + "\n";
    write(f.structures, many);
    // With this PATH nec2c cannot be found. Had the program tried to run it first, the status
    // would be 1 and the message about nec2c; a status of 2 with the count shows that the check
    // comes before the run.
    run_outcome run = run_kelmovix(f.station() + " --structures " + f.structures, "", "PATH=/nonexistent");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run.err, "has 25 structures; a study models at most 24 together")) << run.err;
}

TEST(StudyCommandLine, ACsvThatCannotBeWrittenIsSaidAndLeavesNoFileBehind)
{
    study_files f;
    // Ends in the --csv option, so each run below appends its path. The rest is a valid one-tower
    // study, which leaves the file as the one reason to fail.
    const std::string one_tower = "study --am-tower 90 --freq 1 --power 1 --height 0.25wl --distance 0.3km "
                                  "--direction 0 --csv ";
    // /dev/full is a Linux device that opens normally and fails on writing with "No space left on
    // device", so this tests an error met after the file is open.
    run_outcome full = run_kelmovix(one_tower + "/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "kelmovix: cannot write /dev/full: No space left on device\n");
    // Here the directory does not exist, so the file cannot even be created.
    std::string missing = f.dir + "/none/pattern.csv";
    run_outcome nowhere = run_kelmovix(one_tower + missing);
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_EQ(nowhere.err, "kelmovix: cannot write " + missing + ": No such file or directory\n");
    run_outcome written = run_kelmovix(one_tower + f.dir + "/pattern.csv");
    EXPECT_EQ(written.status, 0) << written.err;
    // The listing holds the fixture's two files and the CSV of the one good run. A temporary file
    // left by any of the three runs, or a part of the failed output, would be an extra name.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"pattern.csv", "structures.csv", "towers.csv"}));
}

TEST(StudyCommandLine, WithoutNec2cTheModelFailsWithExitOne)
{
    study_files f;
    // The input is sound and the tool that computes the model is absent, which gives status 1 and
    // sets it apart from the input errors' 2.
    run_outcome run = run_kelmovix(f.station() + " --structures " + f.structures, "", "PATH=/nonexistent");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "nec2c was not found on PATH")) << run.err;
}

TEST(StudyCommandLine, BatchStudiesEachRowWithTheArray)
{
    study_files f;
    // The array comes from the options and the structure from each row. The three rows are one in
    // the null, one too far to matter, and one with its direction left blank.
    std::string input =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,"
        "direction\n"
        "null,1000,km,1.0,0.25,wl,300,m,0.5,0\n"
        "far,1000,km,1.0,0.25,wl,16,km,0.5,180\n"
        "no direction,1000,km,1.0,0.25,wl,1,km,0.5,\n";
    run_outcome run =
        run_kelmovix("batch --study --towers " + f.towers + " --power 5 --rms 1000 --detune", input);
    EXPECT_EQ(run.status, 1) << "the row without a direction";
    std::vector<std::string> rows = lines_of(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out;
    // The study's columns follow the batch's own, with study_error last in the row.
    EXPECT_TRUE(has(rows[0],
        ",error,study_verdict,study_excess_db,study_azimuth_deg,study_detuned_verdict,"
        "study_error\r"))
        << rows[0];
    EXPECT_TRUE(has(rows[1], ",exceeds the standard pattern,")) << rows[1];
    // The comma and CR straight after the verdict mean an empty study_error, so this matches the
    // detuned verdict near the end of the row and not the first verdict.
    EXPECT_TRUE(has(rows[1], ",within the standard pattern,\r")) << "detuned: " << rows[1];
    EXPECT_TRUE(has(rows[2], ",within the standard pattern,")) << rows[2];
    // Five commas in a row enclose four empty cells, the two verdicts, the excess and the azimuth:
    // a row that could not be studied shows no leftover numbers beside its error.
    EXPECT_TRUE(has(rows[3], ",,,,,direction is missing: the study needs")) << rows[3];
    EXPECT_TRUE(has(run.err, "standard input:4: direction is missing")) << run.err;
}

// The cardioid with both towers placed from the reference point, and a grounded 0.3 wl structure
// 300 m into its null with the skirt that detunes it alone (4 wires 1.3 m out, ring 3 m, bond 60 m).
const char origin_cardioid[] = "Tower,Field_Ratio,Phase_Deg,Spacing_Deg,Orientation_Deg,Ref,Height_Deg\n"
                               "S,1,0,0,0,origin,90\n"
                               "N,1,90,90,0,origin,90\n";
// There is no line end after the last column, so each test adds one before its row. A row has 13
// cells, and those left blank are still marked by their commas: the base, the bond height or the
// reactance.
const char skirt_header[] = "location,height,height_unit,distance,distance_unit,direction,radius_m,base,"
                            "skirt_wires,skirt_offset_m,skirt_bottom_m,skirt_top_m,skirt_reactance_ohm";

// Its ring bonded to the base, the skirted structure exceeds; --detune finds the skirt's reactance,
// and that reactance given back as the skirt's (the re-check of an existing skirt) leaves it within.
TEST(StudyCommandLine, ASkirtsReactanceFoundOrGivenBringsItsStructureWithin)
{
    study_files f;
    write(f.towers, origin_cardioid);
    std::string station = f.station() + " --structures " + f.structures;
    write(f.structures, std::string(skirt_header) + "\nSkirted,0.3,wl,300,m,0,0.3,,4,1.3,3,60,\n");
    // With the reactance cell blank the ring counts as bonded to the base, and --detune then looks
    // for the value to put there.
    run_outcome found = run_kelmovix(station + " --detune");
    ASSERT_EQ(found.status, 0) << found.err;
    for (const char* shown :
        {"thin-wire kernel throughout",
            "grounded, radius 0.3 m; a skirt of 4 wires 1.3 m from the axis, ring at 3 m,",
            "its ring bonded to the base", "Verdict\n  exceeds the standard pattern",
            "Detuned (lossless networks, as 47 CFR 1.30002(c) models them)\n  Skirted\n    skirt reactance -",
            "detuned: within the standard pattern",
            "Detuned together, in the array's field\n  Skirted\n"
            "    skirt reactance -"})
        EXPECT_TRUE(has(found.out, shown)) << shown << "\n" << found.out;
    // The skirted structure's own base stays grounded, so its reactance must be named as the
    // skirt's; a base reactance in the report would tell the user to fit the network in the wrong
    // place.
    EXPECT_FALSE(has(found.out, "base reactance")) << found.out;

    run_outcome json = run_kelmovix(station + " --detune --json");
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json j = nlohmann::json::parse(json.out);
    const nlohmann::json& skirt = j["structures"][0]["skirt"];
    EXPECT_EQ(skirt["wires"], 4);
    EXPECT_EQ(skirt["top_m"], 60.0);
    EXPECT_EQ(skirt["ring"], "bonded");
    // The base cell was blank in the file, and for a skirted structure that reads as grounded.
    EXPECT_EQ(j["structures"][0]["base"], "grounded");
    const nlohmann::json& detuned = j["detuned"]["detuned_structures"][0];
    EXPECT_EQ(detuned["skirt"], true);
    EXPECT_TRUE(detuned["detunes"].get<bool>());
    double reactance = detuned["reactance_ohm"].get<double>();

    // The reactance found goes into the cell that was blank before, now without --detune.
    // to_string keeps six decimals, so the second study starts from a slightly rounded value,
    // which the tolerances below allow for.
    write(f.structures,
        std::string(skirt_header) + "\nSkirted,0.3,wl,300,m,0,0.3,,4,1.3,3,60," + std::to_string(reactance) +
            "\n");
    run_outcome given = run_kelmovix(station + " --json");
    ASSERT_EQ(given.status, 0) << given.err;
    nlohmann::json g = nlohmann::json::parse(given.out);
    // The ring's state changes from "bonded" to "reactance" once the row gives a value.
    EXPECT_EQ(g["structures"][0]["skirt"]["ring"], "reactance");
    EXPECT_NEAR(g["structures"][0]["skirt"]["reactance_ohm"].get<double>(), reactance, 1e-3);
    EXPECT_FALSE(g["with_structures"]["exceeds"].get<bool>()) << g["with_structures"];
    EXPECT_NEAR(g["with_structures"]["largest_excess_db"].get<double>(),
        j["detuned"]["largest_excess_db"].get<double>(), 1e-4);

    // the one structure of the options takes the same skirt
    run_outcome options = run_kelmovix(f.station() +
        " --height 0.3wl --distance 300m --direction 0 --radius 0.3 --skirt-wires 4 --skirt-offset 1.3 "
        "--skirt-bottom 3 --skirt-top 60 --skirt-reactance " +
        std::to_string(reactance) + " --json");
    ASSERT_EQ(options.status, 0) << options.err;
    // The file and the options pass the same rounded text for the reactance, so these results must
    // be equal throughout, with no tolerance.
    EXPECT_EQ(nlohmann::json::parse(options.out)["with_structures"], g["with_structures"]);
}

// Without skirt_top_m the bond height is found first; the study is then the one of the same skirt
// with that height given, to the last digit, detuned alone and together alike.
TEST(StudyCommandLine, ASkirtWithoutItsBondHeightIsStudiedAtTheHeightFound)
{
    study_files f;
    write(f.towers, origin_cardioid);
    std::string station = f.station() + " --structures " + f.structures + " --detune";
    // Both the bond height and the reactance are blank, so the program has to find the height
    // before it can build the skirt.
    write(f.structures, std::string(skirt_header) + "\nSkirted,0.3,wl,300,m,0,0.3,,4,1.3,3,,\n");
    run_outcome found = run_kelmovix(station + " --json");
    ASSERT_EQ(found.status, 0) << found.err;
    nlohmann::json j = nlohmann::json::parse(found.out);
    nlohmann::json skirt = j["structures"][0]["skirt"];
    EXPECT_TRUE(skirt["top_found"].get<bool>());
    double top = skirt["top_m"].get<double>();
    // The bond has to lie between the ring at 3 m and the top of the structure, 0.3 x 299.79 or
    // about 89.9 m.
    EXPECT_GT(top, 3.0);
    EXPECT_LT(top, 89.925);
    run_outcome text = run_kelmovix(station);
    ASSERT_EQ(text.status, 0) << text.err;
    // The report rounds the height to a millimetre, so the expected text is built the same way: a
    // height of 61.23456 m would read 61.235.
    EXPECT_TRUE(has(text.out,
        "bond found at " + nlohmann::json(std::round(top * 1000.0) / 1000.0).dump() +
            " m (the least residual in the plane wave)"))
        << text.out;

    // the height as JSON prints it reads back as the same double
    write(f.structures,
        std::string(skirt_header) + "\nSkirted,0.3,wl,300,m,0,0.3,,4,1.3,3," + skirt["top_m"].dump() + ",\n");
    run_outcome given = run_kelmovix(station + " --json");
    ASSERT_EQ(given.status, 0) << given.err;
    nlohmann::json g = nlohmann::json::parse(given.out);
    EXPECT_FALSE(g["structures"][0]["skirt"]["top_found"].get<bool>());
    // This flag is the one value that must differ, since the second run was given its height. It
    // is checked above and then set equal, so that the whole objects can be compared below.
    g["structures"][0]["skirt"]["top_found"] = true;
    // The comparison is exact: the height found must enter the study as the same double that its
    // printed form gives back.
    for (const char* part : {"structures", "with_structures", "detuned", "detuned_together", "pattern"})
        EXPECT_EQ(j[part], g[part]) << part;
    EXPECT_FALSE(has(given.out, "bond found at")) << given.out;
}

TEST(StudyCommandLine, SkirtsTheStudyCannotTakeAreRefusedWithTheReason)
{
    study_files f;
    // The last two rows have the same offset of 0.5 m, inside 3 x 0.3 = 0.9 m. Without a bond
    // height the refusal comes from the search for one and names the structure; with 60 m given it
    // comes from building the study's model.
    const struct {
        const char* row;
        const char* says;
    } rows[] = {
        {"A,0.3,wl,300,m,0,0.3,insulated,4,1.3,3,60,",
            "base insulated: a skirt stands on a grounded structure, its reactance the skirt's, "
            "skirt_reactance_ohm"},
        {"B,0.3,wl,300,m,0,0.3,,4,0.5,3,,",
            "moment method: finding the bond height of B: skirt refused: the skirt's offset of 0.5 m"},
        {"C,0.3,wl,300,m,0,0.3,,4,0.5,3,60,",
            "skirt refused: the skirt's offset of 0.5 m stands within 3 radii"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        write(f.structures, std::string(skirt_header) + "\n" + r.row + "\n");
        run_outcome run = run_kelmovix(f.station() + " --structures " + f.structures);
        // In the study a skirt that cannot be modelled is an input error with status 2, where
        // estimate --mom gives 1 and prints the rest of its report.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(has(run.err, r.says)) << run.err;
    }
    // The structures file still holds the last row of the loop, whose skirt is itself refused. The
    // message expected is about the option, so the clash between the two sources is found before
    // that row's skirt is tried.
    run_outcome both = run_kelmovix(f.station() + " --structures " + f.structures +
        " --skirt-wires 4 --skirt-offset 1.3 --skirt-bottom 3 --skirt-top 60");
    EXPECT_EQ(both.status, 2);
    EXPECT_TRUE(has(both.err,
        "--skirt-wires 4 is one structure's skirt: with --structures give each row's in its skirt_ columns"))
        << both.err;
}

// batch --study reads a row's skirt, no longer passing over its columns, and finds a bond height
// left out as the study does.
TEST(StudyCommandLine, BatchStudiesEachRowsSkirt)
{
    study_files f;
    write(f.towers, origin_cardioid);
    // The rows are a complete skirt, one with its bond height blank, and one too close to the
    // tower and without a bond height. There is no reactance column, so the reactances come from
    // --detune.
    std::string input =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,direction,"
        "radius_m,skirt_wires,skirt_offset_m,skirt_bottom_m,skirt_top_m\n"
        "skirted,1000,km,1.0,0.3,wl,300,m,0.5,0,0.3,4,1.3,3,60\n"
        "no bond,1000,km,1.0,0.3,wl,300,m,0.5,0,0.3,4,1.3,3,\n"
        "no model,1000,km,1.0,0.3,wl,300,m,0.5,0,0.3,4,0.5,3,\n";
    run_outcome run =
        run_kelmovix("batch --study --towers " + f.towers + " --power 5 --rms 1000 --detune", input);
    // The third row alone makes the status 1; the two before it are studied in full.
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> rows = lines_of(run.out);
    ASSERT_EQ(rows.size(), 4u) << run.out;
    EXPECT_TRUE(has(rows[1], ",exceeds the standard pattern,")) << rows[1];
    EXPECT_TRUE(has(rows[1], ",within the standard pattern,\r")) << "detuned: " << rows[1];
    // The bond height found for this row must give a skirt that can be detuned as well as the 60 m
    // one above it.
    EXPECT_TRUE(has(rows[2], ",within the standard pattern,\r")) << "detuned: " << rows[2];
    EXPECT_TRUE(has(run.err,
        "kelmovix: standard input:4: study: finding the bond height of line4: skirt refused: the skirt's "
        "offset of 0.5 m"))
        << run.err;
}

} // namespace

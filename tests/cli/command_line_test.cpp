// The real binary's command line: modes, options, output streams and exit statuses.
#include "support/binary_run.h"
#include "support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the real binary with a command line, and standard input where a mode reads it, and compares
// exit status, standard output and standard error. Tests append options to worked_example or cut
// it at an option name and retype the rest, so the order of its options matters. Cases that share
// a check sit in tables; tests that need files create them and remove them at the end. Status 0 is
// success, 2 a usage or input error, and 1 a batch that refused a row and went on.
const std::string worked_example = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                   "--efficiency 0.5";

TEST(CommandLine, VersionAndHelpGoToStandardOutput)
{
    run_outcome version = run_kelmovix("--version");
    EXPECT_EQ(version.status, 0);
    // The version is spelled out here, so raising it in the program means changing this line too.
    EXPECT_EQ(version.out, "kelmovix 1.0\n");
    run_outcome help = run_kelmovix("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* shown :
        {"estimate", "batch", "sweep", "--no-bell", "--version", "Examples:", "Exit status"})
        EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
}

// Each help on the 80-column terminal the screen needs: typed placeholders, and the mode's
// own examples in place of the whole program's.
struct help_case {
    // Empty for the program's own help.
    const char* mode;
    std::vector<const char*> placeholders;
};

TEST(CommandLine, EachHelpFitsEightyColumnsWithItsOwnExamples)
{
    const help_case cases[] = {
        {"", {}},
        {"estimate",
            {"--field VALUE@1km|VALUE@1mi", "--freq FREQ", "--height HEIGHT", "--distance DISTANCE",
                "--efficiency FRACTION", "--station-at LAT,LON", "--site LAT,LON", "--station nd|da",
                "--radius M", "--keep-deck DIR"}},
        {"batch", {"--output FILE", "--geojson FILE", "--kml FILE", "--am-radius M"}},
        {"sweep", {"--freq FREQ", "--distance DISTANCE", "--plot FILE"}},
        {"study",
            {"--station-name NAME", "--towers FILE", "--freq FREQ", "--power KW", "--rms MV_M", "--structures FILE",
                "--height HEIGHT", "--distance DISTANCE", "--base grounded|insulated|OHMS", "--csv FILE",
                "--plot FILE"}},
    };
    for (const help_case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string mode = c.mode;
        run_outcome help = run_kelmovix(mode + " --help");
        EXPECT_EQ(help.status, 0);
        std::istringstream lines(help.out);
        int examples = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
            // rfind from position 0 tests only the start of the line. With an empty mode any
            // example counts; with a mode only its own do.
            examples += line.rfind("  kelmovix " + mode, 0) == 0;
            if (!mode.empty()) {
                // The two sides must agree: a line that looks like an example has to be one of
                // this mode, and other lines are false on both sides.
                EXPECT_EQ(line.rfind("  kelmovix ", 0) == 0, line.rfind("  kelmovix " + mode, 0) == 0)
                    << "another mode's example: " << line;
            }
        }
        EXPECT_GE(examples, 2);
        EXPECT_EQ(help.out.find("TEXT"), std::string::npos);
        EXPECT_EQ(help.out.find("REQUIRED"), std::string::npos);
        // Two blanks before the text tie it to the start of an option's entry, so a mention within
        // a sentence does not count.
        for (const char* placeholder : c.placeholders)
            EXPECT_NE(help.out.find(std::string("  ") + placeholder), std::string::npos) << placeholder;
        if (!mode.empty()) {
            EXPECT_EQ(help.out.find("Exit status"), std::string::npos) << "the program's footer repeated";
        }
    }
}

TEST(CommandLine, TheWorkedExampleReportsTheScreensEstimate)
{
    run_outcome outcome = run_kelmovix(worked_example + " --direction 45");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The figures follow from the example: 1000 / 1.609344 = 621.37 at a mile, 0.25 * 299.7 =
    // 74.925 m, 74.925 / 0.30481 = 245.81 ft, 0.25 * 360 = 90 degrees, and 37.26 at 1 km is 23.15
    // at a mile. The runs of blanks are part of the match, so a change in the report's columns
    // fails here.
    for (const char* shown : {"621.37 mV/m at 1 mi     1000.00 mV/m at 1 km", "45.0 degrees true",
             "0.250 wl  245.81 ft   74.92 m   90.00 deg", "0.62/3280.8  mi/ft   1.00/1000.0  km/m",
             "305.70 mV/m at 1 km for 1 kW", "23.15 mV/m at 1 mi       37.26 mV/m at 1 km", "0.33 dB at most",
             "Non-directional            no", "Directional               yes",
             "a reading of the rule, not legal", "not the rule's moment-method study"})
        EXPECT_NE(outcome.out.find(shown), std::string::npos) << shown << "\n" << outcome.out;
    std::size_t start = 0;
    // end is set inside the condition and start moves past the newline, so end - start is the
    // length without it. Text after the last newline is not measured.
    for (std::size_t end; (end = outcome.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << "fits an 80-column terminal: "
                                    << outcome.out.substr(start, end - start);
}

TEST(CommandLine, NumbersKeepTheirPointInADecimalCommaLocale)
{
    // German writes a decimal comma: output that followed the locale would say 37,26, and input
    // would stop at the point in 0.25.
    run_outcome outcome = run_kelmovix(worked_example, "", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("37.26 mV/m at 1 km"), std::string::npos) << outcome.out;
}

TEST(CommandLine, JsonCarriesFullPrecisionWithUnitsInTheKeys)
{
    // --station da limits the screening to the directional rule, so fcc_nd is null; the direction
    // is null because none was typed.
    run_outcome outcome = run_kelmovix(worked_example + " --json --station da");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    nlohmann::json json = nlohmann::json::parse(outcome.out);
    // Exact equality is meant: JSON must carry enough digits to give the same double back.
    EXPECT_EQ(json["re_rad_mv_m_at_1km"].get<double>(), 37.25881162263451);
    EXPECT_EQ(json["height_deg"].get<double>(), 90.0);
    // Written as kilometres to miles to feet, since another order of multiplying and dividing may
    // differ in the last bit, which this check would not forgive.
    EXPECT_EQ(json["distance_ft"].get<double>(), 1.0 / 1.609344 * 5280.0);
    EXPECT_TRUE(json["direction_deg"].is_null());
    EXPECT_TRUE(json["fcc_nd"].is_null()) << "only the station kind asked for";
    EXPECT_TRUE(json["fcc_da"]["applies"].get<bool>());
    EXPECT_EQ(json["errors"], nlohmann::json::array());
}

TEST(CommandLine, AFrequencyTypedInKilohertzIsShownInBothUnits)
{
    const std::string structure = " --height 0.25wl --distance 0.3km";
    run_outcome json = run_kelmovix(
        "estimate --field 1000@1km --freq 1010kHz --efficiency 0.5 --json" + structure);
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json estimate = nlohmann::json::parse(json.out);
    // 1010 / 1000 rounds to the same double as the literal 1.01, so equality can be exact.
    EXPECT_EQ(estimate["freq_mhz"].get<double>(), 1.01);
    EXPECT_EQ(estimate["freq_khz"].get<double>(), 1010.0);
    run_outcome text = run_kelmovix("estimate --field 1000@1km --freq 1.01MHz --efficiency 0.5" + structure);
    EXPECT_NE(text.out.find("1.010 MHz (1010 kHz)"), std::string::npos) << text.out;

    // KHZ in capitals: the unit is known in any case, and a study must give both units as an
    // estimate does.
    run_outcome study =
        run_kelmovix("study --am-tower 90deg --freq 1010KHZ --power 1 --direction 45 --json" + structure);
    ASSERT_EQ(study.status, 0) << study.err;
    nlohmann::json station = nlohmann::json::parse(study.out)["station"];
    EXPECT_EQ(station["freq_mhz"].get<double>(), 1.01);
    EXPECT_EQ(station["freq_khz"].get<double>(), 1010.0);
}

TEST(CommandLine, CoordinatesGiveDistanceAndDirection)
{
    // The equals sign keeps a value that starts with a minus from being taken for an option. South
    // latitude and east longitude check the signs: the site lies 0.01 degree to the east, about
    // 0.925 km at this latitude.
    run_outcome outcome =
        run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 250ft --station-at=-33.9,18.4 "
                     "--site=-33.9,18.41 --efficiency 0.5 --json");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    nlohmann::json json = nlohmann::json::parse(outcome.out);
    EXPECT_NEAR(json["distance_km"].get<double>(), 0.9253, 0.001);
    EXPECT_NEAR(json["direction_deg"].get<double>(), 90.0, 0.01);

    // Here the value follows a blank, not an equals sign, and the station's still starts with a
    // minus; the quotes pass each pair with its inner blanks as one argument.
    run_outcome pasted =
        run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 250ft --station-at '-33.9, 18.4' "
                     "--site ' -33.9 , 18.41 ' --efficiency 0.5 --json");
    ASSERT_EQ(pasted.status, 0) << pasted.err;
    EXPECT_EQ(nlohmann::json::parse(pasted.out)["distance_km"], json["distance_km"])
        << "blanks around the numbers, as maps copy positions";
}

struct usage_case {
    const char* label;
    std::string args;
    int status;
    std::string err_start; // the first line of standard error
    bool reported;         // a report on standard output all the same
};

TEST(CommandLine, UsageAndInputErrorsExitWith2)
{
    const std::string without_distance =
        "estimate --field 1000@1km --freq 1.0 --height 0.25wl --efficiency 0.5";
    // A report comes with status 2 when a height, distance, field or AM tower is refused but the
    // screening can still be made; a bad frequency, a missing value or a mistyped option leaves
    // standard output empty. A suggestion is expected only where it fits: 1010 lies in the band as
    // kHz, 3 does not; estmate is close to a mode, plot is not. A mistyped option is named in
    // preference to the required one it left out.
    const usage_case cases[] = {
        {"out-of-range distance", without_distance + " --distance 10mi", 2,
            "kelmovix: --distance 10mi is out of range: 0.0186412 to 9.99999 mi (30 m to 16.0934 km)", true},
        {"height off the chart",
            "estimate --field 1000@1km --freq 1.0 --height 0.7wl --distance 1km --efficiency 0.5", 2,
            "kelmovix: --height 0.7wl is out of range: 0.05 to 0.625 wl", true},
        {"no distance", without_distance, 2, "kelmovix: give --distance, or both --station-at and --site",
            false},
        {"distance and coordinates",
            without_distance + " --distance 1km --station-at 40,-75 --site 40.01,-75", 2,
            "kelmovix: give --distance or --station-at and --site, not both", false},
        {"a site without a comma", without_distance + " --station-at 40,-75 --site 40.01", 2,
            "kelmovix: --site 40.01 is not LAT,LON", false},
        {"no frequency", "estimate --field 1000@1km --height 0.25wl --distance 1km --efficiency 0.5", 2,
            "kelmovix: --freq is required", false},
        {"frequency not a number",
            "estimate --field 1000@1km --freq 1,0 --height 0.25wl --distance 1km --efficiency 0.5", 2,
            "kelmovix: --freq 1,0 is not a number", false},
        {"field without its unit",
            "estimate --field 1000 --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5", 2,
            "kelmovix: --field 1000 has no unit: write it as 1000@1km or 1000@1mi (mV/m at 1 km or at 1 mile)", true},
        {"field with a distance's unit",
            "estimate --field 1000km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5", 2,
            "kelmovix: --field 1000km is not a field: write it as 1000@1km or 1000@1mi (mV/m at 1 km or at 1 mile)",
            true},
        {"frequency in kHz without its unit",
            "estimate --field 1000@1km --freq 1010 --height 0.25wl --distance 1km --efficiency 0.5", 2,
            "kelmovix: --freq 1010 is out of range: 0.54 to 1.7 MHz; did you mean 1010 kHz (1.01 MHz)?", false},
        {"unknown station kind", without_distance + " --distance 1km --station xx", 2,
            "kelmovix: --station xx is not a station kind: give nd or da", false},
        {"station kind in capitals", without_distance + " --distance 1km --station DA", 0, "", true},
        {"unknown mode", "estmate", 2, "kelmovix: unknown mode estmate; did you mean estimate?", false},
        {"unknown mode far from any", "plot", 2, "kelmovix: unknown mode plot", false},
        {"option mistyped, its required one left out",
            "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficency 0.5", 2,
            "kelmovix: unknown option --efficency for kelmovix estimate; did you mean --efficiency?", false},
        {"option mistyped before its value", worked_example + " --statoin da", 2,
            "kelmovix: unknown option --statoin for kelmovix estimate; did you mean --station?", false},
        {"option of another mode", "batch in.csv --json", 2,
            "kelmovix: unknown option --json for kelmovix batch", false},
        {"program option mistyped", "--versoin", 2,
            "kelmovix: unknown option --versoin for kelmovix; did you mean --version?", false},
        {"batch of a missing file", "batch /nonexistent/x.csv", 2,
            "kelmovix: cannot read /nonexistent/x.csv: No such file or directory", false},
        {"radius without --mom", worked_example + " --radius 0.1", 2, "kelmovix: --radius requires --mom",
            false},
        {"AM tower without --mom", worked_example + " --am-tower 90deg", 2,
            "kelmovix: --am-tower requires --mom", false},
        {"AM radius without a tower", worked_example + " --mom --am-radius 0.3", 2,
            "kelmovix: --am-radius 0.3 is the AM tower's wire: it needs --am-tower", false},
        {"kept decks without --mom", worked_example + " --keep-deck /tmp", 2,
            "kelmovix: --keep-deck requires --mom", false},
        {"radius not a number", worked_example + " --mom --radius 5cm", 2,
            "kelmovix: --radius 5cm is not a positive number of metres", false},
        {"radius of zero", worked_example + " --mom --radius 0", 2,
            "kelmovix: --radius 0 is not a positive number of metres", false},
        {"negative AM radius", worked_example + " --mom --am-tower 90deg --am-radius=-1", 2,
            "kelmovix: --am-radius -1 is not a positive number of metres", false},
        {"decks kept under a file", worked_example + " --mom --keep-deck /dev/null/decks", 2,
            "kelmovix: --keep-deck /dev/null/decks is not a directory: Not a directory", false},
        {"AM tower off the chart", worked_example + " --mom --am-tower 250deg", 2,
            "kelmovix: --am-tower 250deg is out of range: 18 to 225 deg (0.05 to 0.625 wl)", true},
        {"AM tower of a directional station", worked_example + " --mom --am-tower 90deg --station da", 2,
            "kelmovix: --am-tower 90deg is one tower: the pattern of a directional array is for kelmovix "
            "study",
            true},
        {"AM tower of an unknown unit", worked_example + " --mom --am-tower 90rad", 2,
            "kelmovix: --am-tower 90rad has an unknown unit: give wl, ft, m or deg", true},
        {"batch radius without --mom", "batch --radius 0.1", 2, "kelmovix: --radius requires --mom", false},
        {"sweep without a distance", "sweep --field 1000@1km --freq 1.0 --efficiency 0.5", 2,
            "kelmovix: --distance is required", false},
        {"sweep given a height",
            "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --height 0.2wl", 2,
            "kelmovix: unknown option --height for kelmovix sweep", false},
        {"sweep frequency off range", "sweep --field 1000@1km --freq 3 --distance 1km --efficiency 0.5", 2,
            "kelmovix: --freq 3 is out of range: 0.54 to 1.7 MHz", false},
        {"sweep radius not a number",
            "sweep --field 1000@1km --freq 1 --distance 1km --efficiency 0.5 --radius x", 2,
            "kelmovix: --radius x is not a positive number of metres", false},
        {"sweep plot of no format gnuplot draws",
            "sweep --field 1000@1km --freq 1 --distance 1km --efficiency 0.5 --plot sweep.gif", 2,
            "kelmovix: --plot sweep.gif names no format gnuplot draws here: give .svg, .png or .pdf", false},
    };
    for (const usage_case& c : cases) {
        SCOPED_TRACE(c.label);
        run_outcome outcome = run_kelmovix(c.args);
        EXPECT_EQ(outcome.status, c.status);
        // Only the first line is compared, as a pointer to help may follow. With nothing on
        // standard error find returns npos, the whole empty text is taken, and it equals the empty
        // err_start of the row that succeeds.
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.err_start);
        EXPECT_EQ(!outcome.out.empty(), c.reported) << outcome.out;
    }
}

// The coordinate texts GeographicLib's DMS decoder crashed on, wherever a coordinate is read: a
// message and the status of an input error, and a batch goes on to its next row.
TEST(CommandLine, CoordinatesTheDecoderCrashedOnAreRefused)
{
    std::string dir = make_temp_dir();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // binary opens it.
    std::ofstream(dir + "/structures.csv") << "location,height,height_unit,station_lat,station_lon,lat,lon\n"
                                              "P,0.25,wl,40,-75,4'' 0 4 4'00,-75\n";
    const struct {
        const char* label;
        std::string args, input;
        // 1 for the batch, which goes on to its other row; 2 for the other modes.
        int status;
        std::string message;
    } cases[] = {
        {"an estimate's site",
            "estimate --field 1000@1km --freq 1.0 --height 0.25wl --efficiency 0.5 --station-at 40,-75 "
            "--site '1 2 3 4 5 6,-75'",
            "", 2, "kelmovix: --site 1 2 3 4 5 6,-75: latitude 1 2 3 4 5 6 is not an angle: it has more than "
                   "three parts (degrees, minutes, seconds)"},
        {"a batch's lat cell", "batch",
            "location,field,field_at,freq_mhz,height,height_unit,efficiency,station_lat,station_lon,lat,lon\n"
            "a,1000,km,1.0,0.25,wl,0.5,40,-75,1:2:3:4:5:6,-75\n"
            "b,1000,km,1.0,0.25,wl,0.5,40,-75,40.001,-75\n",
            1, "kelmovix: standard input:2: lat 1:2:3:4:5:6 is not an angle: it has more than three parts "
               "(degrees, minutes, seconds)"},
        {"a study's structures file",
            "study --am-tower 90 --freq 1 --power 1 --radius 0.05 --structures '" + dir + "/structures.csv'", "",
            2, "kelmovix: " + dir + "/structures.csv:2: lat 4'' 0 4 4'00 is not an angle: nothing may follow the seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        run_outcome outcome = run_kelmovix(c.args, c.input);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.message);
    }
    // cases[1] is the batch row of the table: keep it there, or change the index with it.
    run_outcome batch = run_kelmovix("batch", cases[1].input);
    EXPECT_NE(batch.out.find("\nb,"), std::string::npos) << "the next row is done:\n" << batch.out;
    // Reached even after a failed check, because this test uses EXPECT and no ASSERT; an ASSERT
    // above could leave the directory behind.
    remove_dir(dir);
}

// --help fixes a mistyped command line, not a file that cannot be read or written: only a usage
// error points to it.
TEST(CommandLine, OnlyUsageErrorsPointToHelp)
{
    const struct {
        const char* label;
        std::string args;
        bool points_to_help;
    } cases[] = {
        {"a missing input", "batch /nonexistent/x.csv", false},
        {"an output that cannot be made", "batch --output /nonexistent/x.csv", false},
        {"missing towers", "study --towers /nonexistent/t.csv --freq 1 --power 1 --height 0.25wl --distance 1km "
                           "--direction 0",
            false},
        {"a mistyped mode", "estmate", true},
        {"an option left out", "sweep --field 1000@1km --freq 1.0 --efficiency 0.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The header without rows gives the batch that reads standard input something to read, so
        // that only its output file is at fault.
        run_outcome outcome = run_kelmovix(c.args, "location,field\n");
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err.find("--help") != std::string::npos, c.points_to_help) << outcome.err;
        // The first newline ends the text only if the message is a single line, so an error
        // without the pointer is one line and a usage error has more.
        EXPECT_EQ(outcome.err.find('\n') + 1 == outcome.err.size(), !c.points_to_help) << outcome.err;
    }
}

TEST(CommandLine, BatchReadsStandardInputAndWritesTheOutputFile)
{
    std::string csv =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n"
        "a,1000,km,1.0,0.25,wl,1,km,0.5\n";
    // A lone minus stands for standard input, the same as no file name; bare below must match it.
    run_outcome piped = run_kelmovix("batch -", csv);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "") << "no progress line when standard error is no terminal";
    // The commas on both sides make this a whole cell, full digits included.
    EXPECT_NE(piped.out.find(",37.25881162263451,"), std::string::npos) << piped.out;
    run_outcome bare = run_kelmovix("batch", csv);
    EXPECT_EQ(bare.out, piped.out);

    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kelmovix_out_" + std::to_string(getpid()));
    run_outcome to_file = run_kelmovix("batch --output '" + file.string() + "'", csv);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.out, "");
    // The file must hold exactly what standard output got without --output.
    EXPECT_EQ(read_file(file.string()), piped.out);
    std::filesystem::remove(file);
}

TEST(CommandLine, BatchRefusesToWriteOverItsInput)
{
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kelmovix_in_" + std::to_string(getpid()) + ".csv");
    const std::string csv =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n"
        "a,1000,km,1.0,0.25,wl,1,km,0.5\n";
    std::ofstream(file) << csv;
    // The link has another name but leads to the same file, so comparing names would miss it.
    std::filesystem::path linked = file.string() + ".link";
    std::filesystem::create_symlink(file, linked);
    // Both ways of naming the input must be refused, and the message gives the name as typed.
    for (const std::filesystem::path& output : {file, linked}) {
        SCOPED_TRACE(output.string());
        run_outcome outcome =
            run_kelmovix("batch '" + file.string() + "' --output '" + output.string() + "'");
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
            "kelmovix: --output " + output.string() + " is the input file: give another name");
        // Opening the output for writing would empty the input, so the check has to come before
        // the open; the unchanged content shows that it did.
        EXPECT_EQ(read_file(file.string()), csv) << "the input is kept";
    }
    std::filesystem::remove(linked);
    std::filesystem::remove(file);
}

} // namespace

namespace {

// The positions as read, in degrees, minutes and seconds here, each with its source, and
// a due-north azimuth that shows no minus sign.
TEST(CommandLine, PositionsAreEchoedWithTheirSources)
{
    // 36 seconds are 36 / 3600 = 0.01 degree, so the site is at 40.01, due north by about 1.11 km;
    // W makes the longitude negative. 75d00m00sW and the bare 75W must read as the same meridian.
    const std::string due_north = "estimate --field 1000@1km --freq 1.0 --height 250ft --efficiency 0.5 "
                                  "--station-at 40d00m00sN,75d00m00sW --site 40:00:36N,75W";
    run_outcome report = run_kelmovix(due_north);
    ASSERT_EQ(report.status, 0) << report.err;
    for (const char* shown : {"Positions (WGS84)", "40.000000 N, 75.000000 W from --station-at",
             "40.010000 N, 75.000000 W from --site 40:00:36N,75W", "azimuth 0.0 degrees true at the station",
             "Direction                 0.0 degrees true"})
        EXPECT_NE(report.out.find(shown), std::string::npos) << shown << "\n" << report.out;
    // One search over the whole report covers the azimuth and the direction alike.
    EXPECT_EQ(report.out.find("-0.0"), std::string::npos);

    nlohmann::json json = nlohmann::json::parse(run_kelmovix(due_north + " --json").out);
    EXPECT_EQ(json["station_lat"], 40.0);
    EXPECT_EQ(json["station_lon"], -75.0);
    EXPECT_EQ(json["lat"], 40.01);
    EXPECT_EQ(json["lon"], -75.0);
    EXPECT_EQ(json["station_position_from"], "--station-at 40d00m00sN,75d00m00sW");
    EXPECT_EQ(json["position_from"], "--site 40:00:36N,75W");
    // Compared as text because -0.0 == 0.0 holds for numbers and a minus sign would slip through.
    EXPECT_EQ(json["direction_deg"].dump(), "0.0");
    EXPECT_NEAR(json["distance_km"].get<double>(), 1.11, 0.01);
    EXPECT_EQ(json["distance_from"], "the geodesic on the WGS84 ellipsoid between the positions");

    // With a typed distance and no direction, the position and the direction's source are null,
    // not zero or an empty text.
    nlohmann::json typed = nlohmann::json::parse(run_kelmovix(worked_example + " --json").out);
    EXPECT_EQ(typed["distance_from"], "as typed");
    EXPECT_TRUE(typed["lat"].is_null());
    EXPECT_TRUE(typed["direction_from"].is_null());
}

} // namespace

namespace {

TEST(CommandLine, NorthTypedAsMinusZeroShowsNoSignInTextJsonOrCsv)
{
    run_outcome report = run_kelmovix(worked_example + " --direction -0");
    EXPECT_NE(report.out.find("Direction                 0.0 degrees true"), std::string::npos) << report.out;
    EXPECT_EQ(
        nlohmann::json::parse(run_kelmovix(worked_example + " --direction -0 --json").out)["direction_deg"]
            .dump(),
        "0.0");
    run_outcome batch = run_kelmovix("batch",
        "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,"
        "efficiency,direction\n1000,km,1,0.25,wl,1,km,0.5,-0\n");
    // The input cell is echoed as typed, -0, and the computed columns after it begin with the
    // field, 1000. Both searches must land on the same place, so the first -0 cell is the echo.
    EXPECT_EQ(batch.out.find(",-0,"), batch.out.find(",-0,1000")) << batch.out;
    EXPECT_NE(batch.out.find(",1,0,305.7,"), std::string::npos)
        << "distance 1 km, direction 0: " << batch.out;
}

} // namespace

namespace {

const std::string batch_header =
    "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";

// Each fault told once, in words that say what the value is.
struct message_case {
    const char* label;
    std::string args;
    std::string input;
    // The whole of standard error, so a second message or a pointer to help also fails.
    std::string err;
};

TEST(CommandLine, EachFaultIsToldOnceInWordsThatFitIt)
{
    // 1e308 wavelengths in degrees, times 360, passes the largest double of about 1.8e308 and
    // becomes infinite, while 1e300 stays finite but would fill some 300 digits at a fixed point.
    // substr cuts the example before the option that is retyped; what stood after it must be given
    // again, as distance and efficiency are.
    const message_case cases[] = {
        {"a field is in mV/m, not a distance", "batch", batch_header + "0.5,km,1,0.25,wl,1,km,0.5\n",
            "kelmovix: standard input:2: field 0.5 mV/m at 1 km is out of range: 1 to 10000 mV/m at 1 km\n"},
        {"a number that is no number, no word of its unit", "batch",
            batch_header + "1000,km,1,x,wl,1,km,0.5\n",
            "kelmovix: standard input:2: height x wl is not a number\n"},
        {"a height of huge wavelengths",
            worked_example.substr(0, worked_example.find("--height")) +
                "--height 1e308wl --distance 1km --efficiency 0.5",
            "", "kelmovix: --height 1e308wl is out of range: 0.05 to 0.625 wl\n"},
        {"a height kept for the screening, too large for a fixed point",
            worked_example.substr(0, worked_example.find("--height")) +
                "--height 1e300wl --distance 1km --efficiency 0.5",
            "", "kelmovix: --height 1e300wl is out of range: 0.05 to 0.625 wl\n"},
        // longer than a line of the report: wrapped there, each number kept with its unit
        {"a distance beyond the estimate's reach",
            worked_example.substr(0, worked_example.find("--distance")) + "--distance 10mi --efficiency 0.5", "",
            "kelmovix: --distance 10mi is out of range: 0.0186412 to 9.99999 mi (30 m to 16.0934 km)\n"},
    };
    for (const message_case& c : cases) {
        SCOPED_TRACE(c.label);
        run_outcome outcome = run_kelmovix(c.args, c.input);
        EXPECT_EQ(outcome.err, c.err);
        // Catches a converted height or distance printed as infinity.
        EXPECT_EQ(outcome.out.find("inf"), std::string::npos) << outcome.out;
        // Batch output is CSV, whose lines may be longer than a terminal's.
        if (c.args.rfind("estimate", 0) != 0)
            continue;
        std::istringstream lines(outcome.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
            // A wrapped line that starts with a unit lost its number to the line above; \b keeps
            // words that only begin with m or km from matching.
            EXPECT_FALSE(std::regex_search(line, std::regex("^ *(km|mi|m|wl)\\b"))) << "a unit parted from its number";
        }
    }
}

TEST(CommandLine, ABatchHeightWithItsUnitInTheNumbersCellIsReadAsTheCommandLineReadsIt)
{
    // The number's cell holds 0.25wl and the unit's cell is empty, unlike the usual split over
    // both; the full digits must equal those of the worked example.
    run_outcome outcome = run_kelmovix("batch", batch_header + "1000,km,1,0.25wl,,1,km,0.5\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(",37.25881162263451,"), std::string::npos) << outcome.out;
}

} // namespace

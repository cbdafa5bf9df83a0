// The exhibits of `kelmovix study` and `kelmovix estimate` and the study's plots, through the real
// binary: valid HTML with every section, the numbers of the text report, and a page that a
// browser renders and prints with its plots and tables.
#include "exhibit_reading.h"
#include "support/binary_run.h"
#include "support/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

// Runs the kelmovix binary with study and estimate command lines and checks the HTML exhibits and
// plot files it writes. A test usually makes a scratch directory, runs the command with its
// outputs there, requires status 0, then reads the page back through html_read or browser_read as
// JSON and compares headings, captions, pictures and text. Where it can, it takes the expected
// figures from the text report of the same run, so that page and report must agree. The last test
// covers outputs that must be refused before the model runs.
const std::string examples = KELMOVIX_EXAMPLES;

// Built from examples, which must stay defined above it: namespace-scope strings in one file are
// initialised in the order they are written.
const std::string study_of_the_examples = "study --towers " + examples +
    "/study-towers.csv --freq 1.0 --power 5 "
    "--rms 700 --structures " +
    examples + "/study-structures.csv --detune";
// The distance and direction let the site be drawn, and --mom asks for the cross-check; a later
// test leaves out --mom and the direction to see both parts go.
const std::string estimate_with_mom = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 0.3km "
                                      "--direction 45 --efficiency 0.5 --mom --radius 0.3 --am-tower 90deg";

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The destructor removes the directory on each way out of a test, including the early return of a
// failed ASSERT or a GTEST_SKIP. Files under dir must therefore be read before the scratch object
// goes out of scope.
struct scratch {
    std::string dir = make_temp_dir();
    ~scratch() { remove_dir(dir); }
};

// Returns the first line under a heading of the text report, without its indent of two blanks, or
// an empty string if the heading is not followed by such a line. For "Verdict\n  exceeds" it
// returns "exceeds".
std::string line_after(const std::string& text, const std::string& heading)
{
    size_t at = text.find(heading + "\n  ");
    if (at == std::string::npos)
        return "";
    // The 3 steps over the line end and the two blanks. If no further line end follows, the length
    // passed to substr is too large and is clipped to the end of the text.
    at += heading.size() + 3;
    return text.substr(at, text.find('\n', at) - at);
}

// Compared with the page's headings as a JSON array, so the order counts as well as the wording.
// The browser test also takes its least number of printed pages from the size of this list.
const std::vector<std::string> sections = {"What was studied and why", "The station", "The structures",
    "The method", "The results", "Inputs and reproduction"};

TEST(StudyExhibit, OverTheExamplesHoldsEverySectionAndTheReportsVerdict)
{
    scratch s;
    std::string page = s.dir + "/s.html";
    run_outcome run = run_kelmovix(study_of_the_examples + " --exhibit " + page);
    ASSERT_EQ(run.status, 0) << run.err;
    // "exceeds the standard pattern, largest excess 2.06 dB at 344 deg", as the report says it
    std::string verdict = line_after(run.out, "Verdict");
    ASSERT_TRUE(has(verdict, "at 344 deg")) << run.out;
    // Keeps the verdict from "largest excess" to the end of the line, so the page must repeat the
    // report's decibels and azimuth character for character.
    std::string figure = verdict.substr(verdict.find("largest excess"));

    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    EXPECT_EQ(seen["headings"], nlohmann::json(sections));
    EXPECT_EQ(seen["pictures"],
        (nlohmann::json{
            "Site sketch", "Horizontal-plane pattern at 1 km", "Excess over the limit against azimuth"}));
    EXPECT_EQ(seen["captions"],
        (nlohmann::json{"Towers", "Structures", "Worst excess per structure (negative: the smallest margin)",
            "Detuning", "Detuned together, in the array's own field"}));
    std::string text = seen["text"];
    std::ifstream towers(examples + "/study-towers.csv");
    std::string first_tower_row;
    // The first read takes the column header and the second overwrites it with the first tower's
    // row. Finding that row on the page shows that the input file's own text is reproduced there.
    std::getline(towers, first_tower_row);
    std::getline(towers, first_tower_row);
    // The literals are wrapped in std::string because a braced list in a range-for needs one
    // element type, and figure is already a std::string.
    for (const std::string& shown : {figure, std::string("1.30002(b)"), std::string("Cell tower in the null"),
             std::string("uH inductor"), std::string("KELMOVIX 1.0"), std::string("kelmovix study --towers "),
             std::string("--exhibit ") + page, first_tower_row})
        EXPECT_TRUE(has(text, shown)) << shown;
    // the marked point says the field with the structures against the limit's
    EXPECT_TRUE(std::regex_search(text, std::regex(R"([0-9.]+ mV/m against [0-9.]+ mV/m of the limit)")));
}

TEST(StudyExhibit, ABrowserRendersItsPlotsAndTablesAndPrintsEachSection)
{
    scratch s;
    std::string page = s.dir + "/s.html";
    ASSERT_EQ(run_kelmovix(study_of_the_examples + " --exhibit " + page).status, 0);
    // the modelled curve with the structures, the detuned one, the limit's band, the tables' headers
    const std::vector<std::string> colours = {"#c8102e", "#00703c", "#a6a6a6", "#e8e8e8"};
    nlohmann::json seen = browser_read(page, s.dir, colours);
    // A null answer is taken as no browser, so the test is skipped, not failed; this must come
    // before the lookups below, which need a real result.
    if (seen.is_null())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium): the page was not rendered";
    EXPECT_GT(seen["inked_share"].get<double>(), 0.03) << "a blank page";
    // A colour can stand in the page's source and still not be drawn, so pixels of the rendered
    // page are counted.
    for (const std::string& c : colours)
        EXPECT_GT(seen["colour_pixels"][c].get<int>(), 300) << c;
    // With six sections, a printout of fewer than six pages means that two of them share a page.
    EXPECT_GE(seen["pages"].get<int>(), static_cast<int>(sections.size())) << "a section begins a page";
    std::string printed = seen["pdf_text"];
    for (const std::string& shown : sections)
        EXPECT_TRUE(has(printed, shown)) << shown;
    for (const char* shown : {"Worst excess per structure", "Cell tower in the null", "344", "Detuning"})
        EXPECT_TRUE(has(printed, shown)) << shown;
}

// A skirted structure's exhibit gives its skirt and its bond, found where it was left out, and
// the reactance as the skirt's.
TEST(StudyExhibit, GivesASkirtWithItsBondFoundOrGiven)
{
    scratch s;
    std::string structures = s.dir + "/skirted.csv";
    // The first row ends in a comma, leaving skirt_top_m empty, so its bond has to be found; the
    // second gives 30. The unnamed stream is closed at the end of the statement, so the file is
    // complete before the binary opens it.
    std::ofstream(structures) << "location,height,height_unit,distance,distance_unit,direction,base,radius_m,"
                                 "skirt_wires,skirt_offset_m,skirt_bottom_m,skirt_top_m\n"
                                 "Skirted,75,m,0.4,km,20,grounded,0.3,4,1.3,3,\n"
                                 "Bonded,40,m,1.2,km,150,grounded,0.3,3,1.0,3,30\n";
    std::string page = s.dir + "/s.html";
    run_outcome run = run_kelmovix("study --towers " + examples +
        "/study-towers.csv --freq 1.0 --power 5 --rms 700 --structures " + structures + " --exhibit " + page);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = html_read(page)["text"];
    for (const char* shown : {"a skirt of 4 wires 1.3 m from the axis, ring at 3 m, bond found at ",
             "a skirt of 3 wires 1 m from the axis, ring at 3 m, bond at 30 m; its ring bonded to the base"})
        EXPECT_TRUE(has(text, shown)) << shown;
}

TEST(StudyExhibit, NamesTheStationAndGivesThePositionsAsGivenWithTheirDatum)
{
    scratch s;
    std::string page = s.dir + "/s.html";
    // The single quotes keep the shell from acting on the angle brackets and the ampersand in the
    // name. The two positions use different notations, and each has to come back as it was typed.
    run_outcome run = run_kelmovix("study --towers " + examples +
        "/study-towers.csv --freq 1.0 --power 5 --rms 700 "
        "--height 75m --station-at 40d00m00sN,75d00m00sW --site 40.003,-74.998 "
        "--radius 0.3 --station-name 'WXYZ <AM> & Co' --exhibit " +
        page);
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    std::string text = seen["text"];
    EXPECT_TRUE(has(text, "40d00m00sN,75d00m00sW (WGS84), the array's reference point")) << text;
    EXPECT_TRUE(has(text, "The structure stands at 40.003,-74.998 (WGS84)"));
    // The title is compared after the page has been parsed, so it matches only if the name's
    // markup characters were escaped in the HTML.
    EXPECT_EQ(seen["title"],
        "WXYZ <AM> & Co, directional AM station: moment-method study of nearby structures "
        "(47 CFR 1.30002)");
    EXPECT_TRUE(has(text, "WXYZ <AM> & Co: 1 MHz, 5 kW, 2 towers")) << "the plots name it";
}

TEST(EstimateExhibit, WithTheCrossCheckGivesItsFieldsAndTheDetuningPart)
{
    scratch s;
    std::string page = s.dir + "/e.html";
    run_outcome run = run_kelmovix(estimate_with_mom + " --exhibit " + page);
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch part;
    // The match holds iterators into this string, so it must stay alive and unchanged while part
    // is in use. Group 1 is the component without its parentheses, a number followed by "uH
    // inductor" or "pF capacitor".
    std::string report = run.out;
    ASSERT_TRUE(std::regex_search(report, part, std::regex(R"(\(([0-9.]+ (uH inductor|pF capacitor))\))")))
        << report;

    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    // An estimate deals with one structure, so its third heading is singular, unlike the study's
    // list in sections.
    EXPECT_EQ(seen["headings"],
        (nlohmann::json{"What was studied and why", "The station", "The structure", "The method",
            "The results", "Inputs and reproduction"}));
    EXPECT_EQ(seen["captions"], (nlohmann::json{"Screening", "Moment-method fields"}));
    EXPECT_EQ(seen["pictures"], nlohmann::json{"Site sketch"});
    std::string text = seen["text"];
    for (const std::string& shown : {part[1].str(), std::string("notice is required by 1.30002(b)"),
             std::string("Moment-method ripple"), std::string("kelmovix estimate --field 1000@1km")})
        EXPECT_TRUE(has(text, shown)) << shown;

    // Rendering comes last, so the checks on the page's text have already run where the browser is
    // absent and the rest is skipped.
    nlohmann::json shown = browser_read(page, s.dir, {"#c8102e", "#e8e8e8"});
    if (shown.is_null())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium): the page was not rendered";
    // The structure is a small mark on the sketch, hence a lower count than for the table headers.
    EXPECT_GT(shown["colour_pixels"]["#c8102e"].get<int>(), 50) << "the structure on the sketch";
    EXPECT_GT(shown["colour_pixels"]["#e8e8e8"].get<int>(), 300) << "the tables' headers";
    EXPECT_TRUE(has(shown["pdf_text"], "Moment-method fields"));
}

TEST(EstimateExhibit, GivesTheSkirtTheCoilAndTheOtherStationsAsTheReportDoes)
{
    scratch s;
    std::string page = s.dir + "/e.html";
    run_outcome run = run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.5wl --distance 0.3km "
                                   "--direction 45 --efficiency 0.5 --mom --skirt-wires 4 --skirt-offset 2 "
                                   "--skirt-bottom 3 --coil-q 50 --also-freq 1.5 --exhibit " +
        page);
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch skirt, other;
    // The first number of the row is matched but not captured; group 1 is the second number, which
    // the page gives in mV/m at 1 km, and group 2 the percentage of the grounded field.
    ASSERT_TRUE(
        std::regex_search(run.out, skirt, std::regex(R"(Skirt detuned +[0-9.]+ +([0-9.]+) +([0-9.]+%))")))
        << run.out;
    // Group 1 is the value in ohms for the 1.5 MHz station given by --also-freq, and group 2 the
    // text in parentheses after it. Both are looked for on the page as the report prints them.
    ASSERT_TRUE(
        std::regex_search(run.out, other, std::regex(R"(At 1.5 MHz +(\S+) ohm at the base \(([^)]+)\))")))
        << run.out;
    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    // The third table comes with --also-freq; the cross-check estimate above, run without that
    // option, has only the first two.
    EXPECT_EQ(seen["captions"],
        (nlohmann::json{"Screening", "Moment-method fields", "Detuning for the other stations"}));
    std::string text = seen["text"];
    for (const std::string& shown :
        {skirt[1].str() + " mV/m at 1 km, " + skirt[2].str() + " of the grounded field",
            other[1].str() + " ohm", other[2].str(), std::string("(a coil or capacitor of Q 50)"),
            std::string("A network for both stations: ")})
        EXPECT_TRUE(has(text, shown)) << shown;
}

TEST(EstimateExhibit, WithoutTheCrossCheckHasNoneOfIt)
{
    scratch s;
    std::string page = s.dir + "/e.html";
    // Neither --mom nor --direction is given, so the page must leave out the cross-check and say
    // why there is no sketch.
    run_outcome run = run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                   "--efficiency 0.5 --exhibit " +
        page);
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    EXPECT_EQ(seen["captions"], nlohmann::json{"Screening"});
    std::string text = seen["text"];
    EXPECT_FALSE(has(text, "moment-method cross-check"));
    EXPECT_TRUE(has(text, "The bearing was not given, so the site is not drawn."));
    // The two figures are one field at two distances: it falls inversely with distance, and 37.26
    // / 1.609 = 23.15.
    EXPECT_TRUE(has(text, "23.15 mV/m at 1 mi, 37.26 mV/m at 1 km")) << "the worked example";
}

TEST(StudyPlots, BothPlotsTakeTheirFormatFromTheExtension)
{
    scratch s;
    // Each file is known by its opening bytes, so a plot written in another format under the right
    // name fails. The capitals in .PNG check that the extension's case does not matter.
    const struct {
        const char* extension;
        std::string begins;
    } cases[] = {{".svg", "<?xml"}, {".PNG", "\x89PNG"}, {".pdf", "%PDF"}};
    for (const auto& c : cases) {
        std::string polar = s.dir + "/p" + c.extension, excess = s.dir + "/x" + c.extension;
        // Both plots come from one run, which also shows that the two options work together.
        run_outcome run =
            run_kelmovix(study_of_the_examples + " --plot " + polar + " --excess-plot " + excess);
        ASSERT_EQ(run.status, 0) << c.extension << ": " << run.err;
        EXPECT_EQ(read_file(polar).substr(0, c.begins.size()), c.begins) << c.extension;
        EXPECT_EQ(read_file(excess).substr(0, c.begins.size()), c.begins) << c.extension;
    }
}

TEST(StudyPlots, ThePolarPlotIsInDbUnlessAskedForLinear)
{
    scratch s;
    std::string db = s.dir + "/db.svg", linear = s.dir + "/linear.svg";
    ASSERT_EQ(run_kelmovix(study_of_the_examples + " --plot " + db).status, 0);
    ASSERT_EQ(run_kelmovix(study_of_the_examples + " --plot " + linear + " --plot-scale linear").status, 0);
    std::string in_db = read_file(db), in_mv = read_file(linear);
    // The angle brackets tie a label to a whole SVG text element, so ">0 dB<" cannot match inside
    // a label such as "10 dB".
    for (const char* ring : {">0 dB<", ">-30<", "dB from the RMS, 700.0 mV/m at 1 km"})
        EXPECT_TRUE(has(in_db, ring)) << ring;
    // The decibel label must be gone as well as the linear one present, or a plot that drew both
    // scales would pass.
    EXPECT_FALSE(has(in_mv, ">0 dB<"));
    EXPECT_TRUE(has(in_mv, "radius in mV/m at 1 km"));
    EXPECT_TRUE(has(in_db, "largest excess")) << "the mark is named in the key";
}

TEST(StudyPlots, StructureNamesReachThePicturesAsTypedAndRunNothing)
{
    scratch s;
    std::string planted = s.dir + "/planted";
    // The name closes a quoted string and a call, then starts a command of its own. If it were
    // pasted unquoted into a plot script, touch would create the planted file, and that file's
    // absence is what the test checks.
    std::string quoting = "a\"b\\c'); system(\"touch " + planted + "\") #";
    std::string markup = "<b>Tank</b> & co";
    std::string structures = s.dir + "/structures.csv";
    // These are the two names above in CSV form: each is wrapped in quotes and the quotes inside
    // are doubled. A change to quoting or markup must be made here as well, or the checks on the
    // page will look for names that were never given.
    std::ofstream(structures, std::ios::binary)
        << "location,height,height_unit,distance,distance_unit,direction\n\"a\"\"b\\c'); system(\"\"touch " +
            planted + "\"\") #\",75,m,0.4,km,20\n\"<b>Tank</b> & co\",40,m,1.2,km,150\n";
    std::string plot = s.dir + "/x.svg", page = s.dir + "/s.html";
    run_outcome run = run_kelmovix("study --towers " + examples +
        "/study-towers.csv --freq 1.0 --power 5 --rms 700 "
        "--structures " +
        structures + " --excess-plot " + plot + " --exhibit " + page);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::ifstream(planted).good()) << "gnuplot ran the name";
    // Without this check the test would also pass if the name had been dropped from the plot.
    EXPECT_TRUE(has(read_file(plot), "system(")) << "the name is in the key";
    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    std::string text = seen["text"];
    // The name is sought in the parsed text, so its quotes, backslash and tags must come back as
    // plain characters.
    EXPECT_TRUE(has(text, quoting + " alone"));
    EXPECT_TRUE(has(text, markup + " alone"));
}

TEST(StudyOutputs, AreRefusedBeforeTheRunWhereTheyCannotBeWritten)
{
    scratch s;
    std::string towers = s.dir + "/towers.csv";
    std::string towers_text = read_file(examples + "/study-towers.csv");
    // The towers file is copied into the scratch directory because some cases name it as an
    // output; an overwrite would then hit the copy and not the shared example.
    std::ofstream(towers, std::ios::binary) << towers_text;
    std::string station = "study --towers " + towers + " --freq 1.0 --power 5 --rms 700 --structures " +
        examples + "/study-structures.csv";
    // Each args begins with a blank because it is appended to the station command. Two cases spell
    // one file in two ways: for a directory /tmp/ab, /tmp/ab/../ab/towers.csv is the towers file
    // again, and /./p.svg is the same file as /p.svg. A comparison of the names as strings would
    // miss both.
    const struct {
        const char* label;
        std::string args, message;
    } cases[] = {
        {"an unknown scale", " --plot-scale log",
            "kelmovix: --plot-scale log is not a scale: give db or linear"},
        {"an exhibit that is no HTML", " --exhibit " + s.dir + "/s.txt",
            "kelmovix: --exhibit " + s.dir + "/s.txt names no HTML file: give FILE.html"},
        {"an excess plot gnuplot cannot draw", " --excess-plot " + s.dir + "/x.gif",
            "kelmovix: --excess-plot " + s.dir +
                "/x.gif names no format gnuplot draws here: give .svg, .png or .pdf"},
        {"an output over an input", " --csv " + towers,
            "kelmovix: --csv " + towers + " is the --towers file: give another name"},
        {"an output over an input by another name",
            " --csv " + s.dir + "/../" + s.dir.substr(s.dir.rfind('/') + 1) + "/towers.csv",
            "/towers.csv is the --towers file: give another name"},
        {"two outputs on one file", " --plot " + s.dir + "/p.svg --excess-plot " + s.dir + "/./p.svg",
            "kelmovix: --excess-plot " + s.dir + "/./p.svg is also --plot " + s.dir +
                "/p.svg: give each output a name of its own"},
    };
    for (const auto& c : cases) {
        run_outcome run = run_kelmovix(station + c.args);
        EXPECT_EQ(run.status, 2) << c.label;
        EXPECT_TRUE(has(run.err, c.message)) << c.label << "\n" << run.err;
        // The report goes to standard output, so empty output shows that the refusal came before
        // the model ran.
        EXPECT_EQ(run.out, "") << c.label << ": the model ran";
    }
    // The refusals must leave the disk as it was: the input keeps its bytes, and the first of two
    // clashing outputs is not created.
    EXPECT_EQ(read_file(towers), towers_text);
    EXPECT_FALSE(std::ifstream(s.dir + "/p.svg").good());

    run_outcome estimate = run_kelmovix("estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                        "--efficiency 0.5 --exhibit e.pdf");
    EXPECT_EQ(estimate.status, 2);
    EXPECT_TRUE(has(estimate.err, "--exhibit e.pdf names no HTML file: give FILE.html")) << estimate.err;
    // the report goes to standard output, which is the exhibit's file
    std::string exhibit = s.dir + "/e.html";
    // This case needs a shell redirection, so it goes through run_command. The shell opens the
    // file before the binary starts, and the message can only be read from standard error, since
    // standard output goes into that file.
    run_outcome onto_itself =
        run_command("\"$KELMOVIX_BINARY\" estimate --field 1000@1km --freq 1.0 --height 0.25wl "
                    "--distance 1km --efficiency 0.5 --exhibit " +
            exhibit + " >" + exhibit);
    EXPECT_EQ(onto_itself.status, 2);
    EXPECT_TRUE(has(onto_itself.err, "is also standard output")) << onto_itself.err;
}

} // namespace

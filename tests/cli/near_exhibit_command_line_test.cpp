// `kelmovix near --exhibit` through the real binary, over the shipped FCC example files: valid
// HTML whose tables give what the CSV of the same run gives, a page a browser renders and
// prints, and the outputs it refuses.
#include "exhibit_reading.h"
#include "support/binary_run.h"
#include "support/csv_rows.h"
#include "support/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Each test runs the binary in a scratch directory of its own, then reads the page back as JSON
// holding headings, pictures, tables and text. Where the run also wrote a CSV, csv_rows turns it
// into maps from column name to cell, and fixed rounds those cells to the figures the page shows,
// so expected values come from the same run. The exit status, the number of CSV rows and a null
// page are asserted before anything is indexed, because the lookups that follow assume they hold.
// The tests share only constant strings, so they can run in any order.
const std::string examples = KELMOVIX_EXAMPLES;
// The start of a command line for the station question; tests append their own options after a
// leading space. The site question starts from am_only instead, which leaves --asr out.
const std::string data = "near --asr " + examples + "/fcc/asr --am " + examples + "/fcc/lms";
const std::string am_only = "near --am " + examples + "/fcc/lms";

// Compared as a whole array, so both wording and order count. The last entry has to stay last: the
// study test inserts its own headings just before it.
const std::vector<std::string> station_sections = {"What was studied and why", "The station",
    "The structures", "The method", "The results", "Inputs and reproduction"};

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Makes the directory when declared and removes it at the end of the test, including when a failed
// ASSERT returns early. A copy would remove the same directory twice, so it is kept as a plain
// local.
struct scratch {
    std::string dir = make_temp_dir();
    ~scratch() { remove_dir(dir); }
};

// The body rows of the table with this caption; none when there is no such table.
std::vector<std::vector<std::string>> table_rows(const nlohmann::json& seen, const std::string& caption)
{
    // The const lookup of "tables" needs the key to exist, so callers first assert that the page
    // is not null. If two tables share a caption, the first one is returned.
    for (const nlohmann::json& table : seen["tables"])
        if (table["caption"] == caption)
            return table["rows"].get<std::vector<std::vector<std::string>>>();
    // ADD_FAILURE records the failure but does not leave the function, so the missing caption is
    // named in the output and the caller gets an empty list.
    ADD_FAILURE() << "no table " << caption;
    return {};
}

// The value of a fact of the nth facts table (the tables without a caption).
std::map<std::string, std::string> facts(const nlohmann::json& seen, std::size_t nth)
{
    std::map<std::string, std::string> named;
    // The decrement runs only for tables with an empty caption, because && stops before it
    // otherwise. With nth = 1 the first such table compares 1 and leaves 0, and the second
    // compares 0 and is taken. The unsigned count then wraps to its largest value, so later tables
    // do not match.
    for (const nlohmann::json& table : seen["tables"])
        if (table["caption"] == "" && nth-- == 0)
            for (const nlohmann::json& row : table["rows"])
                named[row[0]] = row[1];
    // With too few such tables the map is empty; a caller's [] then yields an empty string, which
    // fails its comparison.
    return named;
}

// The CSV's rows as column name to cell, read back with the program's own reader.
std::vector<std::map<std::string, std::string>> csv_rows(const std::string& csv)
{
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::vector<std::string>> cells = csv_rows_of(csv);
    // Row 0 holds the column names, so data starts at 1. An empty CSV skips the loop and gives no
    // rows, which the callers' size assertion catches.
    for (std::size_t r = 1; r < cells.size(); r++) {
        std::map<std::string, std::string> row;
        // Goes by the header's width: a short row gets empty strings for its missing cells, and
        // cells beyond the header are dropped.
        for (std::size_t i = 0; i < cells[0].size(); i++)
            row[cells[0][i]] = i < cells[r].size() ? cells[r][i] : "";
        rows.push_back(row);
    }
    return rows;
}

// Rewrites a number given as text with a printf format that takes one double: "%.1f" with "49.48"
// gives "49.5". An empty or non-numeric cell makes std::stod throw, which fails the test instead
// of comparing a made-up value.
std::string fixed(const char* format, const std::string& number)
{
    char text[64];
    std::snprintf(text, sizeof text, format, std::stod(number));
    return text;
}

// Builds the page's wording of the verdict from the CSV row. at() throws when a column is missing,
// so a renamed column fails the test, and fcc_paragraph is read only when notice is "yes".
std::string yes_no_notice(const std::map<std::string, std::string>& row)
{
    return row.at("notice") == "yes" ? "required by " + row.at("fcc_paragraph") : "not required";
}

TEST(NearExhibit, StationGivesItsIdentityAndEachStructureAsTheCsvDoes)
{
    scratch s;
    std::string page = s.dir + "/kzz1.html";
    run_outcome run = run_kelmovix(data + " --station KZZ1 --efficiency 0.5 --mom --radius 0.3 --exhibit " +
        page + " --output " + s.dir + "/p.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::map<std::string, std::string>> pairs = csv_rows(read_file(s.dir + "/p.csv"));
    // Asserted, not expected, because pairs[0] on an empty vector would be undefined.
    ASSERT_EQ(pairs.size(), 1u);
    const std::map<std::string, std::string>& pair = pairs[0];

    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    EXPECT_EQ(seen["headings"], nlohmann::json(station_sections));
    EXPECT_EQ(seen["pictures"], nlohmann::json{"Site sketch: KZZ1 unlimited"});
    std::map<std::string, std::string> station = facts(seen, 0);
    EXPECT_EQ(station["Facility id"], "999001");
    // 299792458 m/s over 1010000 Hz is 296.82 m; the rounded 300/f would give 297.03 m.
    EXPECT_EQ(station["Frequency"], "1010 kHz, wavelength 296.82 m (c / f)");
    // as gis_am_ant_sys gives it, and moved by the transformation the CSV names
    EXPECT_TRUE(has(station["Position, NAD27 as given"], "(38\u00b030'13.0\"N, 97\u00b045'29.0\"W)"));
    EXPECT_TRUE(has(station["Position, NAD83"], fixed("%.6f N", pair.at("station_lat"))));
    EXPECT_EQ(station["NAD27 to NAD83 by"], pair.at("datum_transformation"));
    EXPECT_EQ(station["Its stated accuracy"], fixed("%.3g m", pair.at("datum_accuracy_m")));

    // Comparing the whole table also proves that it has exactly one row. The page writes west
    // longitudes without a sign, so substr(1) drops the CSV's minus: -97.7584 becomes "97.758400
    // W".
    EXPECT_EQ(table_rows(seen, "Structures near KZZ1 unlimited: registration"),
        (std::vector<std::vector<std::string>>{{pair.at("asr_registration"), pair.at("asr_owner"),
            pair.at("structure_type"), pair.at("structure_status"),
            fixed("%.1f", pair.at("height_m")) + " / " + fixed("%.1f", pair.at("structure_height_m")),
            fixed("%.6f N, ", pair.at("lat")) + fixed("%.6f W", pair.at("lon").substr(1))}}));
    EXPECT_EQ(table_rows(seen, "Structures near KZZ1 unlimited: verdict and distance"),
        (std::vector<std::vector<std::string>>{{pair.at("asr_registration"), yes_no_notice(pair), "no",
            fixed("%.3f", pair.at("distance_km")), fixed("%.1f", pair.at("direction_deg")),
            fixed("%.1f", pair.at("direction_back_deg")), fixed("%.1f", pair.at("fcc_height_deg"))}}));
    EXPECT_EQ(table_rows(seen, "Textbook estimate")[0][3], fixed("%.3g", pair.at("re_rad_mv_m_at_1km")));

    // In this text a table's neighbouring cells run together, which is why the column name and its
    // figure are looked for as one string with nothing between them.
    std::string text = seen["text"];
    // the cross-check's columns by their names, to four figures
    EXPECT_TRUE(has(text, "mom_grounded_mv_m_at_1km" + fixed("%.4g", pair.at("mom_grounded_mv_m_at_1km"))));
    // The first items are spelled as std::string because a braced list in a range-for needs one
    // element type, and "--exhibit " + page is already a std::string.
    for (const std::string& shown : {std::string("Verdict: 1 structure requires notice"),
             std::string("kelmovix near --asr "), "--exhibit " + page, std::string("RA.dat, "),
             std::string("gis_am_ant_sys.dat line 2: KZZ1 antenna system 8000001"),
             std::string("KELMOVIX 1.0")})
        EXPECT_TRUE(has(text, shown)) << shown;
}

TEST(NearExhibit, StationOfTwoModesGivesEachItsTowersAndASystemWithoutPairsSaysSo)
{
    scratch s;
    std::string page = s.dir + "/wzz2.html";
    ASSERT_EQ(run_kelmovix(data + " --station WZZ2 --exhibit " + page).status, 0);
    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    EXPECT_EQ(seen["pictures"], (nlohmann::json{"Site sketch: WZZ2 day", "Site sketch: WZZ2 night"}));
    // gis_am_towers' rows of the night system, the third spaced from the tower before it
    EXPECT_EQ(table_rows(seen, "WZZ2 night: towers"),
        (std::vector<std::vector<std::string>>{
            {"1", "plain", "the reference tower", "1", "0", "0", "0", "90"},
            {"2", "plain", "the reference tower", "0.85", "105", "90", "45", "90"},
            {"3", "plain", "the tower before", "0.5", "-150", "90", "45", "90"}}));
    // Index 1 is the second table without a caption; captioned tables such as the towers' are not
    // counted.
    EXPECT_EQ(facts(seen, 1)["Augmented"], "2 augmentations");

    // A station with no structure in reach is still a success: exit status 0 and a page with the
    // full set of sections, where sentences state the empty result.
    std::string empty = s.dir + "/none.html";
    ASSERT_EQ(run_kelmovix(data + " --station 999003 --exhibit " + empty).status, 0);
    nlohmann::json none = html_read(empty);
    ASSERT_FALSE(none.is_null());
    EXPECT_EQ(none["headings"], nlohmann::json(station_sections));
    std::string text = none["text"];
    EXPECT_TRUE(has(text, "No registered structure stands within reach of this antenna system."));
    EXPECT_TRUE(has(text, "no notice is due"));
}

TEST(NearExhibit, WithTheStudyHoldsEachStudysSectionsAndItsVerdict)
{
    scratch s;
    // the examples' night augmentation lies below the pattern, which the study refuses: without it
    std::string lms = s.dir + "/lms";
    // The copy lets the test edit the data without touching the shipped examples.
    std::filesystem::copy(examples + "/fcc/lms", lms);
    std::string augs = read_file(lms + "/gis_am_augs.dat");
    // Keeps the first line with its newline and drops the rest. The file has to be read before
    // this, since trunc empties it on opening, and the temporary stream closes at the end of the
    // statement, so the program sees the finished file.
    std::ofstream(lms + "/gis_am_augs.dat", std::ios::trunc) << augs.substr(0, augs.find('\n') + 1);
    std::string page = s.dir + "/study.html";
    run_outcome run = run_kelmovix("near --asr " + examples + "/fcc/asr --am " + lms +
        " --station WZZ2 --hours night --study --exhibit " + page + " --output " + s.dir + "/p.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::map<std::string, std::string>> pairs = csv_rows(read_file(s.dir + "/p.csv"));
    ASSERT_EQ(pairs.size(), 1u);

    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    std::vector<std::string> headings = station_sections;
    // Inserting before end() - 1 puts the four study headings ahead of "Inputs and reproduction",
    // which moves from sixth to tenth place.
    headings.insert(headings.end() - 1,
        {"The study of WZZ2 night: the array modelled", "The study of WZZ2 night: the structures",
            "The study of WZZ2 night: the method", "The study of WZZ2 night: the results"});
    EXPECT_EQ(seen["headings"], nlohmann::json(headings));
    EXPECT_EQ(seen["pictures"],
        (nlohmann::json{"Site sketch: WZZ2 night", "Site sketch", "Horizontal-plane pattern at 1 km",
            "Excess over the limit against azimuth"}));
    std::vector<std::vector<std::string>> studies =
        table_rows(seen, "Moment-method studies, every structure within reach in place");
    ASSERT_EQ(studies.size(), 1u);
    // The verdict cell has to equal the CSV's exactly, while the next cell is only searched, so it
    // may say more than the excess and its azimuth.
    EXPECT_EQ(studies[0][1], pairs[0].at("study_together_verdict"));
    EXPECT_TRUE(has(studies[0][2],
        fixed("largest excess %.2f dB", pairs[0].at("study_together_excess_db")) + " at " +
            pairs[0].at("study_azimuth_deg") + " deg"))
        << studies[0][2];
    EXPECT_TRUE(has(seen["text"],
        "39.016688 N, 96.178623 W, NAD83 (WGS84), the array's reference point, moved from the data's NAD27"));
    EXPECT_FALSE(has(seen["text"], "Textbook estimate")) << "no efficiency was given";
}

TEST(NearExhibit, SiteGivesEachStationsVerdictAndMarksTheBorderline)
{
    scratch s;
    std::string page = s.dir + "/site.html";
    // 49.48 m at 1010 kHz: over 60 degrees in the physical wavelength, under it in 300/f
    run_outcome run = run_kelmovix(am_only + " --site 38.5040,-97.7584 --height 49.48m --exhibit " + page +
        " --output " + s.dir + "/p.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::map<std::string, std::string>> pairs = csv_rows(read_file(s.dir + "/p.csv"));
    ASSERT_EQ(pairs.size(), 1u);
    // 49.48 m is 60.01 degrees of the 296.82 m wavelength but 59.97 degrees of 297.03 m, so the
    // two readings fall on either side of 60. If the height or frequency changes, this assertion
    // stops the test before the page is checked for a borderline that is not there.
    ASSERT_EQ(pairs[0].at("borderline_height"), "yes");

    nlohmann::json seen = html_read(page);
    ASSERT_FALSE(seen.is_null());
    EXPECT_EQ(seen["headings"],
        (nlohmann::json{"What was studied and why", "The structure", "The stations", "The method",
            "The results", "Inputs and reproduction"}));
    EXPECT_EQ(seen["title"],
        "AM stations to notify of a proposed structure at 38.5040,-97.7584 (47 CFR 1.30002, 1.30004)");
    EXPECT_EQ(facts(seen, 0)["Overall height above ground"], "49.48 m, 162.33 ft");
    EXPECT_EQ(facts(seen, 1)["Call sign"], "KZZ1");
    // Unlike the station's table, the row starts with the verdict, and its second cell gives
    // "height" where the station test expects "no".
    EXPECT_EQ(table_rows(seen, "The structure from KZZ1 unlimited"),
        (std::vector<std::vector<std::string>>{
            {yes_no_notice(pairs[0]), "height", fixed("%.3f", pairs[0].at("distance_km")),
                fixed("%.1f", pairs[0].at("direction_deg")), fixed("%.1f", pairs[0].at("direction_back_deg")),
                fixed("%.1f", pairs[0].at("fcc_height_deg"))}}));
    EXPECT_TRUE(has(seen["text"], "1 pair is borderline"));
    // The page repeats the command that was run, so an --asr in its text would mean an input that
    // this run was not given.
    EXPECT_FALSE(has(seen["text"], "--asr")) << "the site question reads no ASR";
}

TEST(NearExhibit, ABrowserRendersTheSketchAndTablesAndPrintsEachSection)
{
    scratch s;
    std::string page = s.dir + "/kzz1.html";
    ASSERT_EQ(run_kelmovix(data + " --station KZZ1 --exhibit " + page).status, 0);
    // the structure that needs notice on the sketch, the rule's circle, the tables' headers
    const std::vector<std::string> colours = {"#c8102e", "#0b4ea2", "#e8e8e8"};
    nlohmann::json seen = browser_read(page, s.dir, colours);
    // GTEST_SKIP returns from the test, so the lookups below never run on a null result.
    if (seen.is_null())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium): the page was not rendered";
    EXPECT_GT(seen["inked_share"].get<double>(), 0.03) << "a blank page";
    EXPECT_GT(seen["colour_pixels"]["#c8102e"].get<int>(), 50) << "the structure";
    EXPECT_GT(seen["colour_pixels"]["#0b4ea2"].get<int>(), 200) << "the circle";
    EXPECT_GT(seen["colour_pixels"]["#e8e8e8"].get<int>(), 300) << "the tables' headers";
    // A lower bound, six pages for six sections, because a long section may run on to further
    // pages. The cast keeps the comparison between signed values.
    EXPECT_GE(seen["pages"].get<int>(), static_cast<int>(station_sections.size()))
        << "a section begins a page";
    std::string printed = seen["pdf_text"];
    for (const std::string& shown : station_sections)
        EXPECT_TRUE(has(printed, shown)) << shown;
    EXPECT_TRUE(has(printed, "1000001")) << "the structure's row";
}

TEST(NearExhibit, IsRefusedWhereItCannotBeWrittenAndLeavesWhatWasThere)
{
    scratch s;
    std::string page = s.dir + "/kept.html";
    std::ofstream(page) << "kept";
    std::string lms = s.dir + "/lms", in_lms = lms + "/old.html";
    // The copy creates the lms directory, so it has to come before old.html is written inside it.
    std::filesystem::copy(examples + "/fcc/lms", lms);
    std::ofstream(in_lms) << "kept";
    const struct {
        const char* label;
        std::string args, message;
    } cases[] = {
        {"nationwide", data + " --all --exhibit " + s.dir + "/all.html",
            "--exhibit is for one station (--station) or one site (--site): the nationwide --all gives none"},
        {"no HTML", data + " --station KZZ1 --exhibit " + s.dir + "/e.pdf",
            "--exhibit " + s.dir + "/e.pdf names no HTML file: give FILE.html"},
        {"the pairs' file", data + " --station KZZ1 --exhibit " + page + " --output " + page,
            "is also --output"},
        {"a file among the inputs",
            "near --am " + lms + " --site 38.5,-97.75 --height 60m --exhibit " + in_lms,
            "--exhibit " + in_lms + " is in the --am directory"},
        {"a station not in the data", data + " --station KXXX --exhibit " + page,
            "no current antenna system"},
    };
    // Expectations rather than assertions, so one failing case does not hide the others; the label
    // tells them apart. Each refusal must exit with 2, explain itself on standard error and print
    // nothing on standard output.
    for (const auto& c : cases) {
        run_outcome run = run_kelmovix(c.args);
        EXPECT_EQ(run.status, 2) << c.label;
        EXPECT_TRUE(has(run.err, c.message)) << c.label << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.label;
    }
    // Checked after the loop because two cases name this same page, and neither may have changed
    // it.
    EXPECT_EQ(read_file(page), "kept");
    EXPECT_EQ(read_file(in_lms), "kept");
    EXPECT_FALSE(std::ifstream(s.dir + "/all.html").good());
    // standard output sent to the exhibit's own file
    run_outcome onto_itself =
        run_command("\"$KELMOVIX_BINARY\" " + data + " --station KZZ1 --exhibit " + page + " >" + page);
    // The shell empties the page when it opens the redirection, before the program starts. That is
    // why this run comes after the checks for "kept", and why only its status and message are
    // tested.
    EXPECT_EQ(onto_itself.status, 2);
    EXPECT_TRUE(has(onto_itself.err, "is also standard output")) << onto_itself.err;
}

} // namespace

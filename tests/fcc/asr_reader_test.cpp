// The ASR's registered structures read from RA, CO and EN, in a directory or a zip.
#include "fcc/records.h"
#include "fcc_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// RA rows of 49 fields: registration, USI, status, structure height, overall height, type.
std::string ra(const std::string& registration, const std::string& usi, const std::string& status,
    const std::string& structure_m, const std::string& overall_m, const std::string& type)
{
    // The line must split into exactly 49 fields, the count the reader holds RA.dat to. Counting
    // from one, status is field 9, structure height 29, overall height 31 and type 33. Fields 30
    // and 32 hold the fixed values 305.0 and 430.0, so a reader that is one column off gets a
    // height no test expects. The last six bars leave fields 44 to 49 empty, and dropping one
    // changes the count.
    return "RA|REG|A0000101|" + registration + "|" + usi + "|NE||I|" + status +
        "|01/15/2020|01/15/2020|02/01/2020|06/30/2020||06/30/2020|C||Pat||Example||Tower Manager|Y|100 "
        "SAMPLE ROAD|"
        "TESTVILLE|KS|20999|66999|" +
        structure_m + "|305.0|" + overall_m + "|430.0|" + type +
        "|12/01/2019|2019-ACE-0001-OE|70/7460-1L|1|4, 8, 13|7|||N|01/15/2020||||||";
}

// Latitude and longitude each arrive as five fields already joined by bars, so a CO row has 18
// fields: six before them, ten of position and two empty at the end. A test can spoil a single
// part, such as the direction, by passing another string.
std::string co(const std::string& registration, const std::string& usi, const std::string& type,
    const std::string& latitude, const std::string& longitude)
{
    return "CO|REG|A0000101|" + registration + "|" + usi + "|" + type + "|" + latitude + "|" + longitude +
        "||";
}

// An EN row has 25 fields, the name in the tenth. The entity code in the sixth tells an owner row,
// O, from other contacts such as R.
std::string en(const std::string& registration, const std::string& usi, const std::string& entity,
    const std::string& name)
{
    return "EN|REG|A0000101|" + registration + "|" + usi + "|" + entity + "|L||L99999901|" + name +
        "|||||5555550101||towers@example.com|1 EXAMPLE PLAZA|SUITE 100||TESTVILLE|KS|66999|Pat "
        "Example|9999999901";
}

// Latitude and longitude parts as CO gives them: degrees|minutes|seconds|N|total.
const std::string kansas_lat = "38|30|15.2|N|138615.2", kansas_lon = "97|45|30.8|W|351930.8";

// The text of the three files, kept apart from where they are stored, so that one set can be
// written to a directory, zipped or altered by a test. It is filled by position, in the order RA,
// CO, EN.
struct asr_files {
    std::string ra, co, en;
};

// Four registrations, one for each status used here. The first has rows that must be passed over:
// an A position beside its T position, and an R contact that comes before its O owner. The second
// has no structure height and no EN row, and lies south and east so that both signs are tried. The
// third and fourth are complete enough to read, so only their status can leave them out.
asr_files typical()
{
    return {crlf({ra("1000001", "90000001", "C", "121.9", "125.0", "GTOWER"),
                ra("1000002", "90000002", "G", "", "48.8", "MTOWER"),
                ra("1000003", "90000003", "I", "60.9", "61.0", "POLE"),
                ra("1000004", "90000004", "A", "12.2", "68.6", "BANT")}),
        crlf({co("1000001", "90000001", "T", kansas_lat, kansas_lon),
            co("1000001", "90000001", "A", "38|30|16.0|N|138616.0", "97|45|31.0|W|351931.0"),
            co("1000002", "90000002", "T", "39|1|2.0|S|140462.0", "96|10|44.5|E|346244.5"),
            co("1000003", "90000003", "T", kansas_lat, kansas_lon),
            co("1000004", "90000004", "T", kansas_lat, kansas_lon)}),
        crlf({en("1000001", "90000001", "R", "Invented Consulting Group"),
            en("1000001", "90000001", "O", "Soci\xe9t\xe9 Example Towers"),
            en("1000003", "90000003", "O", "Placeholder Utility Co")})};
}

// Holds for typical() read with default options, wherever it was stored; only the file name given
// as the origin differs between a directory and a zip.
void expect_typical(const fcc::asr_data& data, const std::string& ra_file)
{
    // An ASSERT, since the lines below index both structures and must not run on a shorter vector.
    // The order is that of the RA rows.
    ASSERT_EQ(data.structures.size(), 2u);
    const fcc::asr_structure& first = data.structures[0];
    EXPECT_EQ(first.registration_number, "1000001");
    EXPECT_EQ(first.usi, "90000001");
    EXPECT_EQ(first.owner, "Soci\xc3\xa9t\xc3\xa9 Example Towers"); // Latin-1 in, UTF-8 out, the O row's
    EXPECT_EQ(first.structure_type, "GTOWER");
    EXPECT_EQ(first.status_code, 'C');
    EXPECT_DOUBLE_EQ(first.overall_height_m, 125.0); // metres as written, never feet
    EXPECT_EQ(first.structure_height_m, 121.9);
    EXPECT_NEAR(first.latitude_deg, 38 + 30 / 60.0 + 15.2 / 3600, 1e-9); // the T row's, not the A row's
    EXPECT_NEAR(first.longitude_deg, -(97 + 45 / 60.0 + 30.8 / 3600), 1e-9);
    EXPECT_EQ(first.origin.file, ra_file);
    EXPECT_EQ(first.origin.line, 1u);
    const fcc::asr_structure& second = data.structures[1];
    EXPECT_EQ(second.status_code, 'G');
    // A registration without an EN row is still kept, with an empty owner, and is not reported as
    // skipped.
    EXPECT_EQ(second.owner, "");
    // Only the overall height is given in this row; the missing structure height does not cost the
    // record its place.
    EXPECT_FALSE(second.structure_height_m);
    // S makes the latitude negative and E leaves the longitude positive, the reverse of the first
    // structure.
    EXPECT_LT(second.latitude_deg, 0);
    EXPECT_GT(second.longitude_deg, 0);
    // Rows left out for their status are counted by status in left_out and are not among the
    // skipped, which are for records that could not be used.
    EXPECT_TRUE(data.summary.skipped.empty());
    EXPECT_EQ(data.summary.left_out,
        (std::map<std::string, std::uint64_t>{
            {"ASR status A (cancelled)", 1}, {"ASR status I (dismantled)", 1}}));
}

TEST(AsrReader, JoinsRegistrationsToTheirTowerPositionAndOwnerFromADirectoryOrAZip)
{
    fcc_fixture fixture;
    asr_files files = typical();
    std::string dir = fixture.dir + "/asr";
    // The directory has to exist before the writes, because an ofstream creates a file but not the
    // directory above it.
    std::filesystem::create_directory(dir);
    fixture.write("asr/RA.dat", files.ra);
    // The lower-case name is deliberate: the files of a directory are found whatever the case of
    // their names.
    fixture.write("asr/co.dat", files.co);
    fixture.write("asr/EN.dat", files.en);
    expect_typical(fcc::read_asr(dir), dir + "/RA.dat");
    // The map hands the members over sorted by name, so CO and EN come before RA in the zip and
    // the join cannot count on RA being first. HS.dat and counts are members the reader has to
    // pass over without complaint.
    std::string zip = fixture.zip("r_tower.zip",
        {{"EN.dat", files.en}, {"CO.dat", files.co}, {"RA.dat", files.ra}, {"HS.dat", "HS|x\r\n"},
            {"counts", "File Creation Date\r\n"}});
    expect_typical(fcc::read_asr(zip), "r_tower.zip:RA.dat");
}

TEST(AsrReader, ReadsLineFeedEndsAsCrLfAndKeepsEveryStatusWhenAsked)
{
    fcc_fixture fixture;
    asr_files files = typical();
    // Takes its text by value, so the CR LF originals stay as they were while every CR is removed
    // from the copy.
    auto lf = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    std::string zip =
        fixture.zip("r.zip", {{"RA.dat", lf(files.ra)}, {"CO.dat", lf(files.co)}, {"EN.dat", lf(files.en)}});
    fcc::asr_data data = fcc::read_asr(zip, {.every_status = true});
    ASSERT_EQ(data.structures.size(), 4u);
    EXPECT_EQ(data.structures[2].status_code, 'I');
    EXPECT_EQ(data.structures[2].owner, "Placeholder Utility Co");
    EXPECT_TRUE(data.summary.left_out.empty());
}

// Each record that cannot be read is named by file, line and cause, and the rest are read.
TEST(AsrReader, SkipsEachUnreadableRecordByCauseAndLine)
{
    fcc_fixture fixture;
    std::string pipe_in_text = ra("1000005", "90000005", "C", "10.0", "20.0", "GTOWER");
    // Turns the space in the address into a bar. Both strings are 11 characters long, so nothing
    // else moves, but the row now splits into 50 fields instead of 49.
    pipe_in_text.replace(pipe_in_text.find("SAMPLE ROAD"), 11, "SAMPLE|ROAD");
    fixture.write("RA.dat",
        crlf({ra("1000001", "90000001", "C", "121.9", "125.0", "GTOWER"), pipe_in_text,
            ra("1000006", "90000006", "C", "10.0", "twenty", "GTOWER"),
            ra("1000007", "90000007", "C", "10.0", "20.0", "GTOWER"),
            ra("1000008", "90000008", "C", "10.0", "20.0", "GTOWER"),
            ra("10000x9", "90000009", "C", "10.0", "20.0", "GTOWER")}));
    // The rows for 1000008 and 1000007 stand in the opposite order to RA's, so the join has to go
    // by key and not by line. One has an empty direction, the other 75 minutes.
    fixture.write("CO.dat",
        crlf({co("1000001", "90000001", "T", kansas_lat, kansas_lon),
            co("1000008", "90000008", "T", "38|30|15.2||138615.2", kansas_lon),
            co("1000007", "90000007", "T", "38|75|15.2|N|0", kansas_lon)}));
    fixture.write("EN.dat", crlf({en("1000001", "90000001", "O", "Example")}));
    fcc::asr_data data = fcc::read_asr(fixture.dir);
    ASSERT_EQ(data.structures.size(), 1u);
    std::map<std::pair<std::string, std::uint64_t>, fcc::skip_cause> skipped;
    for (const fcc::skipped_record& record : data.summary.skipped) {
        // Only the file's own name is kept, as the temporary directory is part of the full path.
        // Keying by name and line makes the comparison independent of the order in which the
        // reader reports.
        skipped[{std::filesystem::path(record.origin.file).filename().string(), record.origin.line}] =
            record.cause;
        EXPECT_FALSE(record.detail.empty());
    }
    using fcc::skip_cause;
    EXPECT_EQ(skipped,
        (std::map<std::pair<std::string, std::uint64_t>, skip_cause>{
            {{"RA.dat", 2}, skip_cause::wrong_field_count},
            {{"RA.dat", 3}, skip_cause::not_a_number},
            {{"RA.dat", 4}, skip_cause::no_position}, // its CO row is out of range
            {{"RA.dat", 5}, skip_cause::no_position}, // its CO row has no direction
            {{"RA.dat", 6}, skip_cause::not_a_number},
            {{"CO.dat", 2}, skip_cause::missing_coordinate},
            {{"CO.dat", 3}, skip_cause::out_of_range},
        }));
}

// A key given twice keeps its first row, and the second is named: the owner, the
// position and the height all come from the first.
TEST(AsrReader, KeepsTheFirstRowOfAKeyGivenTwiceAndNamesTheSecond)
{
    fcc_fixture fixture;
    // 1000002 comes first so that the repeated key ends up at index 1, which shows that the second
    // row for 1000001 neither adds a structure nor moves the first.
    fixture.write("RA.dat",
        crlf({ra("1000002", "90000002", "C", "10.0", "20.0", "POLE"),
            ra("1000001", "90000001", "C", "10.0", "30.0", "POLE"),
            ra("1000001", "90000001", "C", "10.0", "99.0", "POLE")}));
    fixture.write("CO.dat",
        crlf({co("1000001", "90000001", "T", kansas_lat, kansas_lon),
            co("1000002", "90000002", "T", kansas_lat, kansas_lon),
            co("1000001", "90000001", "T", "10|0|0.0|N|36000.0", kansas_lon)}));
    fixture.write("EN.dat",
        crlf(
            {en("1000001", "90000001", "O", "First Owner"), en("1000001", "90000001", "O", "Second Owner")}));
    fcc::asr_data data = fcc::read_asr(fixture.dir);
    ASSERT_EQ(data.structures.size(), 2u);
    const fcc::asr_structure& twice = data.structures[1];
    EXPECT_EQ(twice.registration_number, "1000001");
    EXPECT_DOUBLE_EQ(twice.overall_height_m, 30.0);
    EXPECT_EQ(twice.owner, "First Owner");
    // The first CO row gives about 38.5 degrees and the second exactly 10, so this tells which of
    // them was used.
    EXPECT_GT(twice.latitude_deg, 38);
    std::set<std::pair<std::string, std::uint64_t>> named;
    for (const fcc::skipped_record& record : data.summary.skipped) {
        EXPECT_EQ(record.cause, fcc::skip_cause::duplicate_key);
        EXPECT_NE(record.detail.find("1000001"), std::string::npos) << record.detail;
        named.insert({std::filesystem::path(record.origin.file).filename().string(), record.origin.line});
    }
    EXPECT_EQ(named,
        (std::set<std::pair<std::string, std::uint64_t>>{{"RA.dat", 3}, {"CO.dat", 3}, {"EN.dat", 2}}));
}

// Rows of a ULS licence EN.dat, of other columns than r_tower's 25.
std::string uls_en_rows()
{
    // Each row splits into 31 fields, the number the refusal is expected to quote. Since every row
    // is wrong in the same way, the whole file is refused instead of its rows being skipped one by
    // one.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "EN|4567|||L00123|KZZ1|L|L00012|Example Licensee|||||||1 MAIN "
                "ST|TESTVILLE|KS|66999|||000|0001||L||||||\r\n";
    return text;
}

TEST(AsrReader, RefusesInputThatIsNotTheAsrsNamingTheFile)
{
    asr_files files = typical();
    fcc_fixture fixture;
    struct {
        const char* label;
        std::map<std::string, std::string> members;
        const char* message;
    } cases[] = {
        {"no CO member", {{"RA.dat", files.ra}, {"EN.dat", files.en}}, "r.zip: has no CO.dat"},
        {"a ULS licence EN", {{"RA.dat", files.ra}, {"CO.dat", files.co}, {"EN.dat", uls_en_rows()}},
            "r.zip:EN.dat: its records have 31 fields where the ASR's EN.dat has 25"},
        {"RA rows of another layout",
            {{"RA.dat", "RA|only|three\r\n"}, {"CO.dat", files.co}, {"EN.dat", files.en}},
            "r.zip:RA.dat: its records have 3 fields where the ASR's RA.dat has 49"},
    };
    // Each pass writes r.zip anew, and the expected messages start with that name. They are
    // searched for as part of what(), so other words may stand around them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string zip = fixture.zip("r.zip", c.members);
        try {
            fcc::read_asr(zip);
            ADD_FAILURE() << "read";
        } catch (const fcc::input_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(AsrReader, RefusesATruncatedZipAndANameThatIsNotThere)
{
    fcc_fixture fixture;
    asr_files files = typical();
    std::string big = files.ra;
    // Two thousand rows under distinct registrations make RA.dat, the last member, by far the
    // largest, so half of the zip's bytes end inside its data. The cut also loses the zip's
    // central directory, which stands at the end.
    for (int i = 0; i < 2000; ++i)
        big +=
            ra(std::to_string(2000000 + i), std::to_string(91000000 + i), "C", "1.0", "2.0", "POLE") + "\r\n";
    std::string zip = fixture.zip("r.zip", {{"RA.dat", big}, {"CO.dat", files.co}, {"EN.dat", files.en}});
    std::string bytes = read_file(zip);
    std::string cut = fixture.write("cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(fcc::read_asr(cut), fcc::input_error);
    std::string odd_name = fixture.dir + "/r\xff\x1b.zip";
    try {
        fcc::read_asr(odd_name);
        ADD_FAILURE() << "read";
    } catch (const fcc::input_error& error) {
        // The name is shown with its bytes that are no UTF-8, and no Escape reaches the terminal.
        EXPECT_NE(std::string(error.what()).find("r\\xff^[.zip: cannot be read"), std::string::npos)
            << error.what();
    }
}

} // namespace

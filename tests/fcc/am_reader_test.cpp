// LMS's and CDBS's AM antenna systems, with their stations, towers and augmentations.
#include "fcc/records.h"
#include "fcc_fixture.h"

#include <gtest/gtest.h>

namespace {

// CDBS rows as the FCC's field orders have them (values invented), each ended by |^|.
const std::string cdbs_facility = crlf({"TESTVILLE|KS||||KZZ1|||US|1010|AM|KS|01/02/2015||999001|06/01/"
                                        "2029|LICEN|||M|0|01/02/2015|0|0||||||03/04/2021|^|",
    "MOCKTOWN|KS||||WZZ2|||US|1540|AM|KS|01/02/2015||999002|06/01/2029|LICEN|||M|0|01/02/2015|0|0||||||03/04/"
    "2021|^|",
    "FAKEBURG|KS||||KZZ3|||US|730|AM|KS|01/02/2015||999003|06/01/2029|LICEN|||M|0|01/02/2015|0|0||||||03/04/"
    "2021|^|"});
// Links the other two tables: an antenna row names its application in the third field, and the
// application names the facility in its fourth. For example 8000001 leads to 9000001 and on to
// 999001, which is KZZ1 on 1010.
const std::string cdbs_application =
    crlf({"BL00000001|AM|9000001|999001|BL|TESTVILLE|KS|1010||KZZ1|AM|L|N|||||||||||||03/04/2021|^|",
        "BL00000002|AM|9000002|999002|BL|MOCKTOWN|KS|1540||WZZ2|AM|L|N|||||||||||||03/04/2021|^|",
        "BL00000003|AM|9000003|999003|BL|FAKEBURG|KS|730||KZZ3|AM|L|N|||||||||||||03/04/2021|^|"});
// The DAN station's night row is broken over three lines, as CDBS's terminator allows.
const std::string cdbs_ant_sys = crlf({"ND1|8000001|9000001|0||||||||U|38|N|30|13.0|97|W|45|29.0|||1.0|||282."
                                       "0|1|C|128.503611|277.758056||L|138613|351929|N|||N|03/04/2021|^|",
    "DAN|8000002|9000002|0||||||||D|39|N|1|0.0|96|W|10|42.0|||5.0|||308.0|1|C|129.016667|276.178333||L|"
    "140460|346242|N|||N|03/04/2021|^|",
    "DAN|8000003|9000002|1||A||||||N|39|N|1|0.0|96|W|10|42.0|||1.0|330.2|326.1|310.5|3|C|129.016667|276."
    "178333||L|140460|",
    "346242|D|||Y|", "03/04/2021|^|",
    "DA1|8000004|9000003|0||S||||||U|37|N|12|58.0|98|W|0|1.0|10.0||0.5||160.0|152.0|2|C|127.216111|278."
    "000278||L|133978|352801|D|||N|03/04/2021|^|",
    "DA1|8000005|9000003|0||S||||||U|37|N|12|58.0|98|W|0|1.0|10.0||0.5||160.0|152.0|2|A|127.216111|278."
    "000278||L|133978|352801|D|||N|03/04/2021|^|",
    "DA1|8000006|9000003|0||S||||||N|37|N|12|58.0|98|W|0|1.0|10.0||0.5||160.0|152.0|2|C|127.216111|278."
    "000278||P|133978|352801|D|||N|03/04/2021|^|"});

// Shared by the directory, the single zip and the zip for each table, so all three ways of packing
// the tables must give the same systems.
void expect_stations(const fcc::am_data& data)
{
    // Six records go in and two are left out by default, one archived and one not licensed. The
    // systems are then looked up by index, so they have to keep the order of the records.
    ASSERT_EQ(data.systems.size(), 4u);
    const fcc::am_antenna_system& nd = data.systems[0];
    // The antenna row holds neither call sign nor frequency. Both come from the facility, so these
    // checks also prove that the join through the application worked.
    EXPECT_EQ(nd.call_sign, "KZZ1");
    EXPECT_EQ(nd.facility_id, 999001);
    EXPECT_EQ(nd.antenna_system_id, 8000001);
    EXPECT_EQ(nd.application_id, 9000001);
    EXPECT_EQ(nd.hours, fcc::operating_hours::unlimited);
    EXPECT_FALSE(nd.directional);
    EXPECT_DOUBLE_EQ(nd.frequency_khz, 1010);
    EXPECT_DOUBLE_EQ(nd.power_kw, 1.0);
    EXPECT_DOUBLE_EQ(nd.rms_theoretical_mv_m, 282.0);
    EXPECT_EQ(nd.rms_at, fcc::rms_convention::at_1_kw);
    // The Q field is blank in this row and must stay an empty optional, not turn into 0. The
    // fourth system, whose row has 10.0 there, shows the other case.
    EXPECT_FALSE(nd.q_custom_mv_m);
    // Degrees, minutes and seconds are combined, and W makes the longitude negative: 97 45 29 W is
    // about -97.758. The NAD27 figures are kept beside the converted ones.
    EXPECT_NEAR(nd.nad27_latitude_deg, 38 + 30 / 60.0 + 13 / 3600.0, 1e-9);
    EXPECT_NEAR(nd.nad27_longitude_deg, -(97 + 45 / 60.0 + 29 / 3600.0), 1e-9);
    // Moved to NAD83: some metres, never nothing, and what moved it said.
    EXPECT_GT(std::abs(nd.nad83.longitude_deg - nd.nad27_longitude_deg), 1e-5);
    EXPECT_FALSE(nd.nad83.transformation.empty());
    EXPECT_TRUE(nd.nad83.accuracy_m);
    // A DAN station is two systems, day and night, with the night one's own figures: by day
    // its one tower is non-directional, its RMS at 1 kW.
    EXPECT_EQ(data.systems[1].hours, fcc::operating_hours::day);
    EXPECT_FALSE(data.systems[1].directional);
    EXPECT_EQ(data.systems[1].rms_at, fcc::rms_convention::at_1_kw);
    EXPECT_EQ(data.systems[2].hours, fcc::operating_hours::night);
    EXPECT_EQ(data.systems[2].call_sign, "WZZ2");
    EXPECT_TRUE(data.systems[2].directional);
    EXPECT_TRUE(data.systems[2].augmented);
    EXPECT_EQ(data.systems[2].rms_at, fcc::rms_convention::at_nominal_power);
    // The night row has three RMS figures in a row, 330.2, 326.1 and 310.5. The theoretical one is
    // the last, so a field order that is off by one would show here.
    EXPECT_DOUBLE_EQ(data.systems[2].rms_theoretical_mv_m, 310.5);
    EXPECT_EQ(data.systems[3].q_custom_mv_m, 10.0);
    EXPECT_EQ(data.systems[3].origin.line, 6u); // lines counted across the broken record
    // Records left out by the reader's own selection are counted by reason here. Records it could
    // not use go to skipped instead, which has to be empty for these tables.
    EXPECT_EQ(data.summary.left_out,
        (std::map<std::string, std::uint64_t>{
            {"am_dom_status P (not licensed)", 1},
            {"eng_record_type A (not current)", 1},
        }));
    EXPECT_TRUE(data.summary.skipped.empty());
}

TEST(AmReader, ReadsCdbsTablesWithoutHeadersInTheirKnownOrderFromADirectoryOrZips)
{
    fcc_fixture fixture;
    fixture.write("facility.dat", cdbs_facility);
    fixture.write("application.dat", cdbs_application);
    fixture.write("am_ant_sys.dat", cdbs_ant_sys);
    fcc::am_data data = fcc::read_am(fixture.dir);
    EXPECT_EQ(data.layout, "CDBS");
    // There is no towers table in the directory. That is no error, but the result has to say so,
    // or a system without towers could not be told from one whose towers were not read.
    EXPECT_FALSE(data.towers_read);
    expect_stations(data);
    std::string zip = fixture.zip("cdbs.zip",
        {{"facility.dat", cdbs_facility}, {"application.dat", cdbs_application},
            {"am_ant_sys.dat", cdbs_ant_sys}});
    expect_stations(fcc::read_am(zip));
    // As the FCC hands CDBS out: each table in a zip of its own.
    fcc_fixture zips;
    // A table's zip is found by the table's name, with the .dat file of the same name inside it.
    zips.zip("facility.zip", {{"facility.dat", cdbs_facility}});
    zips.zip("application.zip", {{"application.dat", cdbs_application}});
    zips.zip("am_ant_sys.zip", {{"am_ant_sys.dat", cdbs_ant_sys}});
    expect_stations(fcc::read_am(zips.dir));
    // With every_record the selection by status and record type is off, so six records compete for
    // the systems. The clash on station and hours is still settled, which leaves five and one
    // skipped.
    fcc::am_data every = fcc::read_am(zip, {.every_record = true});
    // The unlicensed night system is kept; the archived one, a second unlimited system of its station, is
    // named.
    EXPECT_EQ(every.systems.size(), 5u);
    EXPECT_EQ(every.summary.skipped.size(), 1u);
}

// Holds four columns where the CDBS facility rows have about thirty. LMS columns are found by the
// names in the header line, so their number and order are free.
const std::string lms_facility =
    crlf({"facility_id|fac_callsign|fac_frequency|fac_service|^|", "999002|WZZ2|1540|AM|^|"});
const std::string lms_application = crlf({"application_id|facility_id|^|", "9000002|999002|^|"});
const std::string lms_ant_sys =
    crlf({"am_dom_status|ant_dir_ind|ant_mode|ant_sys_id|application_id|aug_count|augmented_ind|bad_data_"
          "switch|biased_lat|"
          "biased_long|domestic_pattern|dummy_data_switch|efficiency_restricted|efficiency_theoretical|eng_"
          "record_type|"
          "feed_circ_other|feed_circ_type|grandfathered_ind|hours_operation|last_update_date|lat_deg|lat_dir|"
          "lat_min|lat_sec|"
          "lat_whole_secs|lon_deg|lon_dir|lon_min|lon_sec|lon_whole_secs|mainkey|power|q_factor|q_factor_"
          "custom_ind|"
          "rms_augmented|rms_standard|rms_theoretical|specified_hrs_range|tower_count|^|",
        "L|D|DAN|8000003|9000002|1|Y||129.016667|276.178333|A||||C||||N|2021-03-04|39|N|1|0.0|140460|96|W|10|"
        "42.0|346242||"
        "1.0|||330.2|326.1|310.5||3|^|"});
// Towers out of order; the third spaced from the second; the first top-loaded.
const std::string lms_towers = crlf({"ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|"
                                     "spacing_deg|top_loaded_switch|topload_a|topload_b|"
                                     "topload_c|topload_d|tower_num|tower_ref_switch|extra_column|^|",
    "8000003|90.0|0.500|45.0|-150.0|90.0|0|||||3|1|x|^|", "8000003|100.0|1.000|||0.0|1|80.0|20.0|||1|0|x|^|",
    "8000003|90.0|0.850|45.0|105.0|90.0|0|||||2|0|x|^|", "8000099|90.0|1.000|0.0|0.0|0.0|0|||||1|0|x|^|"});
// Tied to its system by ant_sys_id alone, as the towers are.
const std::string lms_augs =
    crlf({"ant_sys_id|azimuth_deg|radiation_aug|span_deg|^|", "8000003|120.0|95.0|40.0|^|"});

TEST(AmReader, ReadsLmsTablesByTheirHeaderLinesWithTowersInOrderAndAugmentations)
{
    fcc_fixture fixture;
    std::string zip = fixture.zip("lms.zip",
        {{"gis_facility.dat", lms_facility}, {"gis_application.dat", lms_application},
            {"gis_am_ant_sys.dat", lms_ant_sys}, {"gis_am_towers.dat", lms_towers},
            {"gis_am_augs.dat", lms_augs}});
    // The gis_ names of the members mark the layout as LMS.
    fcc::am_data data = fcc::read_am(zip);
    EXPECT_EQ(data.layout, "LMS");
    EXPECT_TRUE(data.towers_read);
    EXPECT_TRUE(data.augmentations_read);
    ASSERT_EQ(data.systems.size(), 1u);
    const fcc::am_antenna_system& night = data.systems[0];
    EXPECT_EQ(night.hours, fcc::operating_hours::night);
    EXPECT_DOUBLE_EQ(night.rms_theoretical_mv_m, 310.5);
    // Four tower rows go in, three of them for system 8000003. They stand in the file as 3, 1, 2
    // and must come out by tower number, as phasing and spacing below are checked by index.
    ASSERT_EQ(night.towers.size(), 3u);
    EXPECT_EQ(night.towers[0].tower_number, 1);
    EXPECT_EQ(night.towers[0].kind, fcc::tower_kind::top_loaded);
    EXPECT_EQ(night.towers[0].topload_a_deg, 80.0);
    EXPECT_EQ(night.towers[0].topload_b_deg, 20.0);
    EXPECT_DOUBLE_EQ(night.towers[0].phasing_deg, 0); // blank on the reference tower
    // Follows from tower_ref_switch: 0 in the second tower's row means spacing from the reference
    // tower, 1 in the third's means spacing from the tower before it.
    EXPECT_EQ(night.towers[1].spaced_from, fcc::spacing_reference::reference_tower);
    EXPECT_DOUBLE_EQ(night.towers[1].field_ratio, 0.85);
    EXPECT_DOUBLE_EQ(night.towers[1].phasing_deg, 105);
    EXPECT_EQ(night.towers[2].spaced_from, fcc::spacing_reference::previous_tower);
    EXPECT_DOUBLE_EQ(night.towers[2].phasing_deg, -150);
    ASSERT_EQ(night.augmentations.size(), 1u);
    EXPECT_DOUBLE_EQ(night.augmentations[0].radiation_mv_m, 95);
    // The tower of a system no table has is named, not dropped.
    ASSERT_EQ(data.summary.skipped.size(), 1u);
    EXPECT_EQ(data.summary.skipped[0].cause, fcc::skip_cause::unknown_reference);
    EXPECT_EQ(data.summary.skipped[0].origin.file, "lms.zip:gis_am_towers.dat");
    EXPECT_EQ(data.summary.skipped[0].origin.line, 5u);
}

// Each antenna system is ND or DA by its own ant_dir_ind, or, where that is blank, by what
// its station's mode says of its hours.
TEST(AmReader, TakesEachAntennaSystemsDirectionFromItsOwnRecord)
{
    struct case_row {
        const char* ant_dir_ind;
        const char* ant_mode;
        const char* hours;
        bool directional;
    };
    // With ant_dir_ind blank the mode decides: DAN is directional in hours N, DAD in hours D, DAC
    // in hours C, and DA1 and DA2 in the hours listed here. Where ant_dir_ind is filled in it
    // wins, so N with DA1 is not directional.
    const case_row cases[] = {
        {"N", "DAN", "D", false}, {"D", "DAN", "N", true}, {"", "DAN", "D", false}, {"", "DAN", "N", true},
        {"", "DAD", "D", true}, {"", "DAD", "N", false}, {"", "DA2", "D", true}, {"", "DA2", "N", true},
        {"", "DA1", "U", true}, {"", "DAC", "C", true}, {"", "DAC", "U", false}, {"", "ND1", "U", false},
        {"N", "DA1", "U", false}, // the system's own record is the one that counts
    };
    // The columns are a selection of those in the full LMS table, in the same order as the values
    // joined in the loop below. A column added here needs its value there too.
    std::string ant_sys = "am_dom_status|ant_dir_ind|ant_mode|ant_sys_id|application_id|augmented_ind|"
                          "efficiency_theoretical|eng_record_type|hours_operation|lat_deg|lat_dir|lat_min|"
                          "lat_sec|lon_deg|lon_dir|lon_min|lon_sec|power|q_factor|rms_theoretical|^|\r\n";
    // One station a case: the reader keeps one system per station and hours.
    std::string facility = "facility_id|fac_callsign|fac_frequency|fac_service|^|\r\n";
    std::string application = "application_id|facility_id|^|\r\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Appended as text, not added: case 1 gives facility 999101 and case 10 gives 9991010. The
        // ids stay distinct past nine cases because the longer ones have one digit more.
        std::string n = std::to_string(i);
        facility += "99910" + n + "|KZZ" + n + "|1540|AM|^|\r\n";
        application += "90010" + n + "|99910" + n + "|^|\r\n";
        // The efficiency and Q fields stay blank and the RMS is 300.0, so the rows differ only in
        // their ids, direction, mode and hours.
        ant_sys += std::string("L|") + cases[i].ant_dir_ind + "|" + cases[i].ant_mode + "|80010" + n +
            "|90010" + n + "|N||C|" + cases[i].hours + "|39|N|1|0.0|96|W|10|42.0|1.0||300.0|^|\r\n";
    }
    fcc_fixture fixture;
    std::string zip = fixture.zip("lms.zip",
        {{"gis_facility.dat", facility}, {"gis_application.dat", application},
            {"gis_am_ant_sys.dat", ant_sys}});
    fcc::am_data data = fcc::read_am(zip);
    // The loop below pairs systems and cases by index, which holds only if no row was dropped. A
    // failure here stops the test before it reads past the end or blames the wrong case.
    ASSERT_EQ(data.systems.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].ant_dir_ind) + " " + cases[i].ant_mode + " " + cases[i].hours);
        EXPECT_EQ(data.systems[i].directional, cases[i].directional);
        // The RMS convention has to follow the direction that was worked out, also where it came
        // from the mode: a directional system's RMS is at its nominal power, a non-directional
        // one's at 1 kW.
        EXPECT_EQ(data.systems[i].rms_at,
            cases[i].directional ? fcc::rms_convention::at_nominal_power : fcc::rms_convention::at_1_kw);
    }
}

TEST(AmReader, SkipsUnreadableRecordsAndOneCutShortAtTheEnd)
{
    fcc_fixture fixture;
    std::string ant_sys = lms_ant_sys;
    // The good data row with its line end, so that each changed copy appended to the table is a
    // line of its own.
    std::string row = ant_sys.substr(ant_sys.find("\r\n") + 2);
    // Changes the first match in a copy and leaves row as it was. The text searched for must be
    // present, since replace throws when given npos as its position.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string changed = row;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // The position is looked up in row but used on the changed copy. That works because the old
    // and new system ids are equally long, so nothing behind them has moved.
    ant_sys += with("|8000003|", "|8000010|").replace(row.find("|1.0|") + 1, 3, "1kW"); // power not a number
    // Four characters into |39|N| is the N. Removing it leaves an empty field and keeps the number
    // of fields, so the row fails for its missing direction and not for its shape.
    ant_sys +=
        with("|8000003|", "|8000011|").replace(row.find("|39|N|") + 4, 1, ""); // latitude direction blank
    ant_sys +=
        with("|8000003|", "|8000012|").replace(row.find("9000002"), 7, "9000777"); // no such application
    ant_sys += with("|8000003|", "|8000014|").replace(row.find("9000002"), 7, "9000004"); // an FM station's
    ant_sys += "L|D|DAN|8000013|9000002|1";                                               // cut short
    // An FM facility's frequency is in MHz: no wavelength may come of it.
    fixture.write("gis_facility.dat", lms_facility + crlf({"999004|KZZ4|101.1|FM|^|"}));
    // Gives application 9000004 a real facility, the FM one. Its row therefore passes the lookup
    // and is refused for the frequency of 101.1, not for an unknown reference.
    fixture.write("gis_application.dat", lms_application + crlf({"9000004|999004|^|"}));
    fixture.write("gis_am_ant_sys.dat", ant_sys);
    fcc::am_data data = fcc::read_am(fixture.dir);
    EXPECT_EQ(data.systems.size(), 1u);
    std::vector<std::pair<std::uint64_t, fcc::skip_cause>> skipped;
    for (const fcc::skipped_record& record : data.summary.skipped)
        skipped.emplace_back(record.origin.line, record.cause);
    // Sorted by line, so the test does not depend on the order in which the reader reports its
    // skips.
    std::sort(skipped.begin(), skipped.end());
    using fcc::skip_cause;
    EXPECT_EQ(skipped,
        (std::vector<std::pair<std::uint64_t, skip_cause>>{{3, skip_cause::not_a_number},
            {4, skip_cause::missing_coordinate}, {5, skip_cause::unknown_reference},
            {6, skip_cause::out_of_range}, {7, skip_cause::cut_short}}));
}

// The FCC defines the theoretical efficiency as the theoretical RMS: where the RMS is
// blank the efficiency stands in, and where both are, the system is not read.
TEST(AmReader, TakesTheTheoreticalEfficiencyWhereTheTheoreticalRmsIsBlank)
{
    fcc_fixture fixture;
    std::string row = lms_ant_sys.substr(lms_ant_sys.find("\r\n") + 2);
    std::string header = lms_ant_sys.substr(0, lms_ant_sys.find("\r\n") + 2);
    std::string rms_blank = row;
    // Both separators stay and the figure between them goes, which leaves the field blank without
    // moving the columns after it.
    rms_blank.replace(rms_blank.find("|310.5|"), 7, "||");
    std::string efficiency_given = rms_blank;
    // The three empty fields between A and C are dummy_data_switch, efficiency_restricted and
    // efficiency_theoretical. The 300.0 goes into the third, so a reader taking the restricted
    // efficiency would find nothing.
    efficiency_given.replace(efficiency_given.find("|A||||C|"), 8, "|A|||300.0|C|");
    // Done after efficiency_given was copied, so that the two rows have different system ids and
    // the second cannot be refused as a repeat of the first.
    rms_blank.replace(rms_blank.find("8000003"), 7, "8000004");
    fixture.write("gis_facility.dat", lms_facility);
    fixture.write("gis_application.dat", lms_application);
    fixture.write("gis_am_ant_sys.dat", header + efficiency_given + rms_blank);
    fcc::am_data data = fcc::read_am(fixture.dir);
    ASSERT_EQ(data.systems.size(), 1u);
    EXPECT_DOUBLE_EQ(data.systems[0].rms_theoretical_mv_m, 300.0);
    ASSERT_EQ(data.summary.skipped.size(), 1u);
    EXPECT_EQ(data.summary.skipped[0].cause, fcc::skip_cause::not_a_number);
    EXPECT_EQ(data.summary.skipped[0].origin.line, 3u);
}

TEST(AmReader, RefusesTablesItCannotReadNamingTheFileAndWhy)
{
    // Towers and augmentations may be absent, as the tests above show, but one that is present and
    // cannot be read refuses the whole read. The facility, application and antenna tables have to
    // be there, each with the header or the number of fields its layout calls for.
    struct {
        const char* label;
        std::map<std::string, std::string> files;
        const char* message;
        std::map<std::string, std::string> zip_of_one_file = {}; // its name and its one member's
    } cases[] = {
        {"no antenna systems", {{"facility.dat", cdbs_facility}},
            "holds neither LMS's gis_am_ant_sys.dat nor CDBS's am_ant_sys.dat"},
        {"no application table", {{"facility.dat", cdbs_facility}, {"am_ant_sys.dat", cdbs_ant_sys}},
            "has no application.dat, which CDBS's AM tables need"},
        {"CDBS towers without a header",
            {{"facility.dat", cdbs_facility}, {"application.dat", cdbs_application},
                {"am_ant_sys.dat", cdbs_ant_sys},
                {"am_towers.dat", crlf({"8000003|x|90.0|1.000|||||0.0|0.0||0.0|0|||||1|^|"})}},
            "am_towers.dat: its first line is no header line, and CDBS's field order for this table is not "
            "confirmed"},
        {"a header without a needed column",
            {{"gis_facility.dat", lms_facility}, {"gis_application.dat", lms_application},
                {"gis_am_ant_sys.dat", lms_ant_sys},
                {"gis_am_augs.dat", crlf({"ant_sys_id|azimuth_deg|span_deg|^|", "8000003|120.0|40.0|^|"})}},
            "gis_am_augs.dat: its header line has no column radiation_aug"},
        {"LMS table without its header",
            {{"gis_facility.dat", cdbs_facility}, {"gis_application.dat", lms_application},
                {"gis_am_ant_sys.dat", lms_ant_sys}},
            "gis_facility.dat: its first line is no header line naming its columns"},
        {"a table's zip without its table",
            {{"facility.dat", cdbs_facility}, {"application.dat", cdbs_application}},
            "am_ant_sys.zip: holds no am_ant_sys.dat", {{"am_ant_sys.zip", "readme.txt"}}},
        {"a facility table of another layout",
            {{"facility.dat", crlf({"a|b|c|^|", "a|b|c|^|"})}, {"application.dat", cdbs_application},
                {"am_ant_sys.dat", cdbs_ant_sys}},
            "facility.dat: its records have 3 fields where CDBS's facility.dat has 29 or 30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fcc_fixture fixture;
        for (const auto& [name, text] : c.files)
            fixture.write(name, text);
        // Writes a zip whose one member is not the table that the zip is named for. Most cases
        // leave this map at its empty default.
        for (const auto& [name, member] : c.zip_of_one_file)
            fixture.zip(name, {{member, "no table\r\n"}});
        try {
            fcc::read_am(fixture.dir);
            // Reached only when read_am returns, which is the failure here. An exception of
            // another type is not caught below and fails the test through gtest.
            ADD_FAILURE() << "read";
        } catch (const fcc::input_error& error) {
            // Looks for the message as a part of the whole text, so the error may say more around
            // it, such as where the file lies.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace

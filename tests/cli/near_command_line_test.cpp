// `kelmovix near` through the real binary, on ASR and LMS files written here with
// structures laid out round two stations at distances chosen about every threshold.
#include "fcc/datum.h"
#include "support/binary_run.h"
#include "support/files.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The layout (Direct) and the expected distances (Inverse) both use this one ellipsoid, so a
// disagreement with the program's rows comes from the program or from the rounding of the written
// positions, not from two earth models.
const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();

void write(const std::string& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the program under test is started. Binary mode keeps the \r\n row ends as typed, and
    // an existing file is replaced whole, which the tests rely on when they rewrite a table.
    std::ofstream(path, std::ios::binary) << text;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Degrees, minutes and seconds to a tenth, as CO.dat writes them, and what they read back as.
struct dms {
    int degrees, minutes;
    double seconds;
    // Carries no sign: 38, 30, 13.0 gives 38.503611. The caller puts the hemisphere back, as
    // write_asr does by negating the west longitude.
    double value() const { return degrees + minutes / 60.0 + seconds / 3600.0; }
};

// Splits the size of an angle and drops its sign. For 38.503611 the total is 1386130 tenths of a
// second: 38 degrees take 1368000, 30 minutes take 18000 of the 18130 left, and the last 130 are
// 13.0 seconds.
dms to_dms(double degrees)
{
    // Rounding comes before the split so that a carry passes upward: 59.96 seconds becomes 600
    // tenths and so one more minute and 0.0 seconds. Rounding the seconds last could print 60.0.
    double tenths = std::round(std::fabs(degrees) * 36000.0);
    int d = static_cast<int>(tenths / 36000.0);
    tenths -= d * 36000.0;
    int m = static_cast<int>(tenths / 600.0);
    tenths -= m * 600.0;
    return {d, m, tenths / 10.0};
}

// One decimal is the resolution to_dms has already rounded to, so the printed text and
// dms::value() describe the same position.
std::string seconds_text(double seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// One structure to lay out: from a station, along an azimuth, and its overall height.
struct laid_structure {
    // The registration is also the key by which the tests match output rows to the layout, so it
    // must be unique within one fixture.
    const char* registration;
    int station; // 0 KZZ1 (non-directional), 1 WZZ2 (directional)
    // Azimuth and distance start from the station's NAD83 position, not from the NAD27 coordinates
    // written in the LMS table.
    double azimuth_deg, distance_m, height_m;
};

// Coordinates are the NAD27 degrees, minutes and seconds that go into the LMS row, with longitude
// counted positive to the west. Power and rms are kept as text because tests later search the
// written table for exact pieces such as "|5.0||500.0|".
struct station_fixture {
    const char* call_sign;
    const char* facility_id;
    const char* ant_sys_id;
    const char* ant_mode;
    int lat_deg, lat_min;
    double lat_sec;
    int lon_deg, lon_min;
    double lon_sec;
    const char* power;
    const char* rms;
};

// Both at 1 MHz: one wavelength is 299.792 m (300 m by 300/f), the directional limit
// 2997.92 m (3000 m), 60 degrees 49.965 m (50 m) and 36 degrees 29.979 m (30 m).
const station_fixture stations[] = {
    {"KZZ1", "999001", "8000001", "ND1", 38, 30, 13.0, 97, 45, 29.0, "1.0", "282.0"},
    {"WZZ2", "999002", "8000002", "DA1", 39, 1, 0.0, 96, 10, 42.0, "5.0", "500.0"},
};

struct nad83_point {
    // Signed degrees, unlike the station table: west longitudes are negative here.
    double lat, lon;
};

// Owns a temporary directory holding a small ASR and LMS data set for one layout, and removes it
// when destroyed. Construction must keep its order: the stations are shifted to NAD83 first,
// because write_asr measures every structure from those shifted positions.
struct fixture {
    std::string dir = make_temp_dir();
    // Both paths are built from dir, so dir has to stay declared before them: members are
    // initialised in the order of declaration.
    std::string asr = dir + "/asr", lms = dir + "/lms";
    double accuracy_m = 0;
    nad83_point station_at[2];
    std::vector<laid_structure> laid;
    // Holds the positions after rounding to a tenth of a second, not the ideal ones of the layout.
    // Checks at micrometre level need these, since the rounding moves a structure by up to about
    // two metres.
    std::map<std::string, std::pair<double, double>> written; // registration: lat, lon as read back

    explicit fixture(const std::vector<laid_structure>& structures) : laid(structures)
    {
        std::filesystem::create_directories(asr);
        std::filesystem::create_directories(lms);
        std::vector<fcc::nad27_point> points;
        for (const station_fixture& s : stations)
            points.push_back({s.lat_deg + s.lat_min / 60.0 + s.lat_sec / 3600.0,
                -(s.lon_deg + s.lon_min / 60.0 + s.lon_sec / 3600.0)});
        // The LMS table keeps the NAD27 figures while the structures are laid about the shifted
        // points. A program that skipped the datum shift would therefore get distances that miss
        // the expected ones.
        std::vector<fcc::datum_shift> moved = fcc::nad27_to_nad83(points);
        for (int i = 0; i < 2; i++)
            station_at[i] = {moved[i].latitude_deg, moved[i].longitude_deg};
        // The accuracy is taken from the first station, and 100 m stands in when the conversion
        // states none.
        accuracy_m = moved[0].accuracy_m.value_or(100.0);
        write_asr();
        write_lms();
    }
    ~fixture() { remove_dir(dir); }

    // Writes the three ASR tables in one pass over the layout. The registration and the running id
    // are repeated in the RA, CO and EN rows of a structure, which ties its height, its position
    // and its owner together.
    void write_asr()
    {
        std::string ra, co, en;
        int usi = 90000001;
        for (const laid_structure& s : laid) {
            double lat, lon;
            // Direct solves for the end point from a start, an azimuth and a distance; the
            // unrounded result is rounded to tenths of a second on the next step.
            wgs84.Direct(
                station_at[s.station].lat, station_at[s.station].lon, s.azimuth_deg, s.distance_m, lat, lon);
            dms la = to_dms(lat), lo = to_dms(lon);
            // Recorded from the rounded parts, with longitude negated because the CO row gives a
            // positive figure and the letter W.
            written[s.registration] = {la.value(), -lo.value()};
            std::string reg = s.registration, id = std::to_string(usi++);
            char height[16];
            // Heights are written with one decimal, so the layout's 49.98 and 29.99 reach the file
            // as 50.0 and 30.0.
            std::snprintf(height, sizeof height, "%.1f", s.height_m);
            ra += "RA|REG|A0000101|" + reg + "|" + id +
                "|NE||I|C|01/15/2020|01/15/2020|02/01/2020|06/30/2020||" +
                "06/30/2020|C||Pat||Example||Tower Manager|Y|100 SAMPLE ROAD|TESTVILLE|KS|20999|66999|" +
                height + "|305.0|" + height +
                "|430.0|GTOWER|12/01/2019|2019-ACE-0001-OE|70/7460-1L|1|NONE|7|||N|01/15/2020||||||\r\n";
            co += "CO|REG|A0000101|" + reg + "|" + id + "|T|" + std::to_string(la.degrees) + "|" +
                std::to_string(la.minutes) + "|" + seconds_text(la.seconds) + "|N|0|" +
                std::to_string(lo.degrees) + "|" + std::to_string(lo.minutes) + "|" +
                seconds_text(lo.seconds) + "|W|0||\r\n";
            en += "EN|REG|A0000101|" + reg + "|" + id + "|O|L||L99999901|Example Tower Holdings LLC|||||" +
                "5555550101||towers@example.com|1 EXAMPLE PLAZA|SUITE 100||TESTVILLE|KS|66999|Pat "
                "Example|9999999901\r\n";
        }
        write(asr + "/RA.dat", ra);
        write(asr + "/CO.dat", co);
        write(asr + "/EN.dat", en);
    }

    // Writes the AM tables, each with a header row naming its columns. A station is found by
    // following ids: facility_id leads from the facility to its application, application_id from
    // there to the antenna system, and ant_sys_id on to the towers and augmentations.
    void write_lms()
    {
        // The frequency column is in kilohertz: the 1000 written in the rows below is the 1 MHz on
        // which the wavelength figures of the layout rest.
        std::string facility = "facility_id|fac_callsign|fac_frequency|fac_service|^|\r\n";
        std::string application = "application_id|facility_id|^|\r\n";
        std::string ant_sys =
            "am_dom_status|ant_mode|ant_sys_id|application_id|aug_count|augmented_ind|"
            "eng_record_type|hours_operation|lat_deg|lat_dir|lat_min|lat_sec|lon_deg|lon_dir|"
            "lon_min|lon_sec|power|q_factor|rms_theoretical|efficiency_theoretical|"
            "tower_count|^|\r\n";
        int application_id = 9000001;
        for (const station_fixture& s : stations) {
            std::string app = std::to_string(application_id++);
            facility += std::string(s.facility_id) + "|" + s.call_sign + "|1000|AM|^|\r\n";
            application += app + "|" + s.facility_id + "|^|\r\n";
            bool da = std::string(s.ant_mode) == "DA1";
            // The empty cell between power and rms is q_factor, left blank here so that a study
            // must compute its own Q. Several tests find this row by its literal text and edit it,
            // so a change of cell order or number format has to be carried into them.
            ant_sys += std::string("L|") + s.ant_mode + "|" + s.ant_sys_id + "|" + app + "|0|N|C|U|" +
                std::to_string(s.lat_deg) + "|N|" + std::to_string(s.lat_min) + "|" +
                seconds_text(s.lat_sec) + "|" + std::to_string(s.lon_deg) + "|W|" +
                std::to_string(s.lon_min) + "|" + seconds_text(s.lon_sec) + "|" + s.power + "||" + s.rms +
                "|" + s.rms + "|" + (da ? "2" : "1") + "|^|\r\n";
        }
        // Two equal towers a quarter wave apart on a north line, the north one 90 degrees behind.
        std::string towers =
            "ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|spacing_deg|"
            "top_loaded_switch|topload_a|topload_b|topload_c|topload_d|tower_num|tower_ref_switch|^|\r\n"
            "8000002|90.0|1.000|0.0|0.0|0.0|0|||||1|0|^|\r\n"
            "8000002|90.0|1.000|0.0|-90.0|90.0|0|||||2|0|^|\r\n";
        write(lms + "/gis_facility.dat", facility);
        write(lms + "/gis_application.dat", application);
        write(lms + "/gis_am_ant_sys.dat", ant_sys);
        write(lms + "/gis_am_towers.dat", towers);
        // A header with no rows: the table exists but neither station has an augmentation until a
        // test writes one.
        write(lms + "/gis_am_augs.dat", "ant_sys_id|azimuth_deg|radiation_aug|span_deg|^|\r\n");
    }

    // The shared start of most command lines; a test appends the question it asks, such as
    // --station or --all.
    std::string inputs() const { return "near --asr " + asr + " --am " + lms; }

    // The geodesic from the station to the structure as written, the oracle the rows meet.
    double distance_km(const laid_structure& s) const
    {
        // Throws if the structure was not part of this fixture's layout, since only laid
        // structures are recorded in the map.
        auto [lat, lon] = written.at(s.registration);
        double metres;
        wgs84.Inverse(station_at[s.station].lat, station_at[s.station].lon, lat, lon, metres);
        return metres / 1000.0;
    }
};

// Splits on one character and keeps empty cells in the middle and at the end. An empty line gives
// no parts at all, not one empty part.
std::vector<std::string> split(const std::string& line, char by)
{
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, by);)
        parts.push_back(part);
    // getline drops the empty piece after a final separator, so "a,b," would come back as two
    // cells. Adding it keeps the count in step with the header when the last column is blank.
    if (!line.empty() && line.back() == by)
        parts.push_back("");
    return parts;
}

// Each row of the CSV as column name to cell; the fixture's texts hold no commas or quotes.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& csv)
{
    // The output ends its lines with \r\n, so splitting on \n leaves a \r on each line and an
    // empty last line; the loop strips the one and skips the other.
    std::vector<std::string> lines = split(csv, '\n');
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> cells = split(line, ',');
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        // Stops at the shorter of header and line. A missing cell has no entry in the map, so a
        // later at() on it throws and the test fails instead of comparing a made-up blank.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); i++)
            row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// WZZ2's night array and the structures of near's `rows`, typed by hand into DIR as a study's
// files: the study command that reads them.
std::string study_typed_by_hand(
    const std::string& dir, const std::vector<std::map<std::string, std::string>>& rows)
{
    std::string towers = dir + "/towers.csv", structures = dir + "/structures.csv";
    // The same two towers that write_lms puts in the LMS table: equal fields, the second a quarter
    // wave (90 degrees) north and 90 degrees behind. The two must be changed together, or the
    // comparison of the two studies loses its meaning.
    write(towers,
        "tower,field_ratio,phase_deg,spacing_deg,orientation_deg,ref,height_deg\n"
        "1,1,0,0,0,origin,90\n2,1,-90,90,0,origin,90\n");
    std::string typed = "location,height,height_unit,distance,distance_unit,direction\n";
    // Cells are copied as text from the output of near, so no digits are lost on the way. Row
    // order is kept too, which lets a test compare row i with structure i of the study.
    for (const auto& row : rows)
        typed += row.at("asr_registration") + "," + row.at("height_m") + ",m," + row.at("distance_km") +
            ",km," + row.at("direction_deg") + "\n";
    write(structures, typed);
    // Frequency, power and rms repeat WZZ2's entries in the stations table: 1 MHz, 5.0 and 500.0.
    return "study --towers " + towers + " --freq 1 --power 5 --rms 500 --structures " + structures;
}

std::string csv_header(const std::string& csv)
{
    return csv.substr(0, csv.find('\r'));
}

// The distances about each threshold, the datum's accuracy A apart from the limits.
std::vector<laid_structure> threshold_layout(double a)
{
    return {
        {"1000001", 0, 10.0, 200.0, 60.0},              // inside, tall
        {"1000002", 0, 100.0, 299.792 - a / 2, 60.0},   // inside by less than the datum
        {"1000003", 0, 190.0, 300.0 + a / 2, 60.0},     // outside by less than the datum
        {"1000004", 0, 280.0, 300.0 + a + 20.0, 60.0},  // outside: the textbook's reach only
        {"1000005", 0, 45.0, 100.0, 49.98},             // tall in the true wavelength only
        {"1000006", 0, 135.0, 150.0, 40.0},             // short
        {"2000001", 1, 0.0, 2000.0, 40.0},              // inside, tall
        {"2000002", 1, 90.0, 2997.92 - a / 2, 40.0},    // inside by less than the datum
        {"2000004", 1, 270.0, 3000.0 + a + 30.0, 40.0}, // outside
        {"2000005", 1, 225.0, 1000.0, 29.99},           // tall in the true wavelength only
    };
}

struct expected_pair {
    const char* registration;
    // The two flags are independent: 1000003 is borderline without needing notice, and 1000001
    // needs notice without being borderline.
    bool notice, borderline;
};

// In order of distance, as the rows are expected: about 100, 150, 200, 294 and 305 m. The short
// structure 1000006 is listed although it needs no notice, so being within the distance is enough
// for a row. 1000004 is absent because 331 m lies beyond the limit even with the datum's accuracy.
const expected_pair kzz1_pairs[] = {{"1000005", true, true}, {"1000006", false, false},
    {"1000001", true, false}, {"1000002", true, true}, {"1000003", false, true}};
const expected_pair wzz2_pairs[] = {
    {"2000005", true, true}, {"2000001", true, false}, {"2000002", true, true}};

// The datum's accuracy as PROJ states it here: 11 m without the NADCON grid.
double stated_accuracy()
{
    // Asked at a point close to KZZ1, before any fixture exists, because the layout itself depends
    // on the answer.
    std::vector<fcc::datum_shift> moved = fcc::nad27_to_nad83({{38.5, -97.75}});
    return moved[0].accuracy_m.value_or(100.0);
}

// Checks the rows of one station: first the registrations and their order, then the cells of each
// row that has an expected entry. Rows of other stations are passed over, so a caller that wants
// no extra rows must check the total count itself.
void expect_pairs(const fixture& f, const std::vector<std::map<std::string, std::string>>& rows,
    const char* call_sign, const std::vector<expected_pair>& expected)
{
    std::vector<std::string> found;
    for (const auto& row : rows)
        if (row.at("call_sign") == call_sign)
            found.push_back(row.at("asr_registration"));
    std::vector<std::string> wanted;
    for (const expected_pair& e : expected)
        wanted.push_back(e.registration);
    // Comparing whole lists catches a missing, an extra and a misplaced row at once. Being EXPECT
    // and not ASSERT, it still lets the cells be checked after a mismatch.
    EXPECT_EQ(found, wanted) << call_sign << ", nearest first";
    for (const auto& row : rows) {
        if (row.at("call_sign") != call_sign)
            continue;
        for (const expected_pair& e : expected) {
            if (row.at("asr_registration") != e.registration)
                continue;
            SCOPED_TRACE(e.registration);
            const laid_structure* laid = nullptr;
            for (const laid_structure& s : f.laid)
                if (s.registration == row.at("asr_registration"))
                    laid = &s;
            // Guards the dereference below. In a helper a failed ASSERT returns from the helper
            // alone; the calling test goes on.
            ASSERT_NE(laid, nullptr);
            // Against the position as written the tolerance is 1e-9 km, a micrometre, so the
            // program's geodesic must agree with this one in full.
            EXPECT_NEAR(std::stod(row.at("distance_km")), f.distance_km(*laid), 1e-9);
            // Against the intended layout 4 m are allowed. Half of a tenth of a second is about
            // 1.5 m north and 1.2 m east at these latitudes, so rounding can shift a structure by
            // some 2 m.
            EXPECT_NEAR(std::stod(row.at("distance_km")), laid->distance_m / 1000.0, 0.004);
            EXPECT_NEAR(std::stod(row.at("direction_deg")), laid->azimuth_deg, 0.5);
            EXPECT_EQ(row.at("notice"), e.notice ? "yes" : "no");
            EXPECT_EQ(row.at("borderline"), e.borderline ? "yes" : "no");
            // The paragraph follows the kind of station: (a) for the non-directional one, (b) for
            // the directional array.
            EXPECT_EQ(row.at("fcc_paragraph"), laid->station == 0 ? "1.30002(a)" : "1.30002(b)");
        }
    }
}

// Gives each test a fresh data set laid out about the accuracy that PROJ states on this machine,
// so tests may edit the tables without disturbing one another.
class NearCommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        accuracy = stated_accuracy();
        // Within a grid's 0.15 m the 0.1-second positions of CO.dat cannot be laid about it.
        if (accuracy < 6.0)
            GTEST_SKIP() << "PROJ states " << accuracy << " m here; the layout needs the 11 m shift";
        f = std::make_unique<fixture>(threshold_layout(accuracy));
    }
    double accuracy = 0;
    std::unique_ptr<fixture> f;
};

TEST_F(NearCommandLine, StationGivesEveryStructureWithinItsDistanceAndTheBorderlineNearestFirst)
{
    // The lower-case call sign must find KZZ1, and further down the facility id with a leading
    // zero must find 999002.
    run_outcome run = run_kelmovix(f->inputs() + " --station kzz1 --efficiency 0.5");
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 can match at the start alone, so this asks whether the header begins
    // with these columns and leaves later ones free.
    EXPECT_EQ(
        csv_header(run.out).rfind("call_sign,facility_id,asr_registration,distance_km,notice,borderline,", 0),
        0u);
    auto rows = rows_of(run.out);
    expect_pairs(*f, rows, "KZZ1", {std::begin(kzz1_pairs), std::end(kzz1_pairs)});
    // expect_pairs ignores other call signs, so the total shows that no other station's rows
    // slipped in.
    EXPECT_EQ(rows.size(), std::size(kzz1_pairs));
    EXPECT_TRUE(has(run.err, "5 pairs")) << run.err;

    run = run_kelmovix(f->inputs() + " --station 0999002");
    ASSERT_EQ(run.status, 0) << run.err;
    rows = rows_of(run.out);
    expect_pairs(*f, rows, "WZZ2", {std::begin(wzz2_pairs), std::end(wzz2_pairs)});
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("station"), "da");
        // A missing efficiency is not a refusal: the run exits 0 and the rows keep their distances
        // and notice, with the reason for the absent estimate in the error cell.
        EXPECT_EQ(row.at("error"), "no efficiency was given: the textbook estimate needs one");
    }
}

TEST_F(NearCommandLine, TheTextbookReachAddsTheStructuresBeyondTheRule)
{
    // The order is not under test here, hence a set. What is new is 1000004 at 331 m, which the
    // rule's own distance leaves out.
    run_outcome run = run_kelmovix(f->inputs() + " --station KZZ1 --textbook-reach");
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> found;
    for (const auto& row : rows_of(run.out))
        found.insert(row.at("asr_registration"));
    EXPECT_EQ(
        found, (std::set<std::string>{"1000001", "1000002", "1000003", "1000004", "1000005", "1000006"}));
}

TEST_F(NearCommandLine, AllPairsEveryStationWithEveryStructure)
{
    run_outcome run = run_kelmovix(f->inputs() + " --all --efficiency 0.5");
    ASSERT_EQ(run.status, 0) << run.err;
    auto rows = rows_of(run.out);
    // The counts simply add up because the stations are well over 100 km apart, so no structure is
    // within reach of both.
    EXPECT_EQ(rows.size(), std::size(kzz1_pairs) + std::size(wzz2_pairs));
    expect_pairs(*f, rows, "KZZ1", {std::begin(kzz1_pairs), std::end(kzz1_pairs)});
    expect_pairs(*f, rows, "WZZ2", {std::begin(wzz2_pairs), std::end(wzz2_pairs)});
    // The array's null is due south and its lobe north: the textbook field follows it.
    for (const auto& row : rows) {
        if (row.at("asr_registration") == "2000001") {
            // 500 is the array's rms over all directions. To the north the second tower's 90
            // degrees of lag are made up by its 90 degrees of spacing, so the two fields add and
            // must exceed the rms.
            EXPECT_GT(std::stod(row.at("field_mv_m_at_1km")), 500.0);
        }
    }
}

TEST_F(NearCommandLine, SiteGivesTheStationsWhoseDistanceReachesIt)
{
    struct site_case {
        const char* label;
        int station;
        double azimuth_deg, distance_m;
        const char* height;
        const char* notice;
    };
    // 196.85 ft is 59.99988 m, so the second case must give the same answer as 60 m. In the third,
    // 29 m is just under the 29.979 m of a directional station: the station is still listed, but
    // with no notice.
    const site_case cases[] = {
        {"near the non-directional station", 0, 30.0, 250.0, "60m", "yes"},
        {"in feet", 0, 30.0, 250.0, "196.85ft", "yes"},
        {"short near the directional station", 1, 300.0, 2500.0, "29m", "no"},
    };
    for (const site_case& c : cases) {
        SCOPED_TRACE(c.label);
        double lat, lon, arriving;
        // The last result is the azimuth at the site, still pointing away from the station; it is
        // needed for the direction back.
        wgs84.Direct(f->station_at[c.station].lat, f->station_at[c.station].lon, c.azimuth_deg, c.distance_m,
            lat, lon, arriving);
        char site[64];
        // Nine decimals of a degree are about a tenth of a millimetre, well inside the 1e-6 km (1
        // mm) allowed for the distance below.
        std::snprintf(site, sizeof site, "%.9f,%.9f", lat, lon);
        run_outcome run = run_kelmovix("near --am " + f->lms + " --site " + site + " --height " + c.height);
        ASSERT_EQ(run.status, 0) << run.err;
        auto rows = rows_of(run.out);
        ASSERT_EQ(rows.size(), 1u) << run.out;
        EXPECT_EQ(rows[0].at("call_sign"), stations[c.station].call_sign);
        EXPECT_EQ(rows[0].at("asr_registration"), "");
        EXPECT_NEAR(std::stod(rows[0].at("distance_km")), c.distance_m / 1000.0, 1e-6);
        // Turning round adds 180, and 360 is added first because the azimuth may be negative and
        // fmod keeps the sign. An arrival at -60 gives 480 and so 120.
        EXPECT_NEAR(
            std::stod(rows[0].at("direction_back_deg")), std::fmod(arriving + 360.0 + 180.0, 360.0), 1e-4);
        EXPECT_EQ(rows[0].at("notice"), c.notice);
    }
}

TEST_F(NearCommandLine, JsonMapsAndTheSkippedListCarryThePairs)
{
    std::ofstream(f->asr + "/RA.dat", std::ios::app | std::ios::binary)
        << "RA|REG|A0000109|1000009|90000099|NE||I|C|01/15/2020|a | typed in\r\n";
    std::string geojson = f->dir + "/pairs.geojson", skipped = f->dir + "/skipped.csv";
    run_outcome run =
        run_kelmovix(f->inputs() + " --all --json --geojson " + geojson + " --skipped " + skipped);
    // One unreadable record does not fail the run: it is listed in the skipped file and counted on
    // stderr, and the other pairs are still given.
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["pairs"].size(), std::size(kzz1_pairs) + std::size(wzz2_pairs));
    EXPECT_TRUE(json["pairs"][0]["notice"].is_boolean());
    EXPECT_TRUE(json["pairs"][0]["distance_km"].is_number());
    nlohmann::json map = nlohmann::json::parse(read_file(geojson));
    EXPECT_EQ(map["type"], "FeatureCollection");
    EXPECT_TRUE(has(read_file(skipped), "RA.dat,11,")) << read_file(skipped);
    EXPECT_TRUE(has(run.err, "ASR: 1 record not read: wrong field count")) << run.err;
}

// The cross-check of a pair is the batch's of the same structure typed as a row.
TEST_F(NearCommandLine, CrossCheckIsTheBatchsForTheSameStructure)
{
    run_outcome near =
        run_kelmovix(f->inputs() + " --station KZZ1 --efficiency 0.5 --mom --radius 0.3 --json");
    ASSERT_EQ(near.status, 0) << near.err;
    // The third pair, since KZZ1's rows come nearest first and 1000005 and 1000006 stand closer.
    // Held by value because the parsed document is a temporary.
    const nlohmann::json pair = nlohmann::json::parse(near.out)["pairs"][2]; // 1000001, 200 m out
    ASSERT_EQ(pair["asr_registration"], "1000001");
    ASSERT_TRUE(pair["mom_grounded_mv_m_at_1km"].is_number()) << pair.dump();
    std::string rows = f->dir + "/rows.csv";
    std::ostringstream row;
    // Seventeen significant digits bring a double back exactly, so the batch starts from the same
    // field, height and distance as the pair did.
    row.precision(17);
    row << "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n"
        << "S," << pair["field_mv_m_at_1km"].get<double>() << ",km,1," << pair["height_m"].get<double>()
        << ",m," << pair["distance_km"].get<double>() << ",km,0.5\n";
    write(rows, row.str());
    run_outcome batch = run_kelmovix("batch " + rows + " --mom --radius 0.3");
    ASSERT_EQ(batch.status, 0) << batch.err;
    auto batch_rows = rows_of(batch.out);
    ASSERT_EQ(batch_rows.size(), 1u);
    for (const char* name : {"re_rad_mv_m_at_1km", "mom_grounded_mv_m_at_1km", "mom_insulated_mv_m_at_1km",
             "mom_tuned_mv_m_at_1km", "mom_detuned_reactance_ohm"})
        EXPECT_NEAR(
            std::stod(batch_rows[0].at(name)), pair[name].get<double>(), 1e-9 * pair[name].get<double>())
            << name;
    EXPECT_EQ(batch_rows[0].at("mom_textbook_below"), pair["mom_textbook_below"]);
}

// A skirt and a second station reach each pair's cross-check, under the batch's column names.
TEST_F(NearCommandLine, CrossCheckTakesTheSkirtAndTheOtherStations)
{
    run_outcome near = run_kelmovix(f->inputs() +
        " --station KZZ1 --efficiency 0.5 --mom --radius 0.3 --json --also-freq 1.5 --skirt-wires 4 "
        "--skirt-offset 1.3 --skirt-bottom 3 --skirt-top 20");
    ASSERT_EQ(near.status, 0) << near.err;
    const nlohmann::json pair = nlohmann::json::parse(near.out)["pairs"][2];
    // The skirt options and --also-freq each bring columns of their own; a number in them shows
    // that the option reached the model of the pair and was not merely accepted.
    EXPECT_TRUE(pair["mom_skirt_mv_m_at_1km"].is_number()) << pair.dump();
    EXPECT_EQ(pair["mom_skirt_top_m"], 20.0) << pair.dump();
    EXPECT_TRUE(pair["mom_also_reactance_ohm"].is_number()) << pair.dump();
}

// The study from the data is the study of the same towers and structures typed by hand.
TEST_F(NearCommandLine, StudyFromTheDataEqualsTheStudyTypedByHand)
{
    run_outcome near = run_kelmovix(f->inputs() + " --station WZZ2 --study");
    ASSERT_EQ(near.status, 0) << near.err;
    auto rows = rows_of(near.out);
    // The rows are used by index below against the typed structures, so their count has to be
    // right before the loop.
    ASSERT_EQ(rows.size(), std::size(wzz2_pairs));
    run_outcome study = run_kelmovix(study_typed_by_hand(f->dir, rows) + " --json");
    ASSERT_EQ(study.status, 0) << study.err;
    nlohmann::json json = nlohmann::json::parse(study.out);
    for (std::size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(rows[i].at("asr_registration"));
        const nlohmann::json& alone = json["structures"][i]["alone"];
        EXPECT_EQ(rows[i].at("study_error"), "");
        EXPECT_EQ(rows[i].at("study_verdict"), alone["verdict"]);
        // "alone" is the study of this one structure with the array. The together figure further
        // down is one value for all the structures at once, so each row must repeat it.
        EXPECT_DOUBLE_EQ(std::stod(rows[i].at("study_excess_db")), alone["largest_excess_db"].get<double>());
        EXPECT_DOUBLE_EQ(
            std::stod(rows[i].at("study_azimuth_deg")), alone["largest_excess_azimuth_deg"].get<double>());
        EXPECT_DOUBLE_EQ(std::stod(rows[i].at("study_together_excess_db")),
            json["with_structures"]["largest_excess_db"].get<double>());
    }
}

// A tower file that would land on an output not yet there is refused, and nothing is written.
TEST_F(NearCommandLine, TowersOutOntoAnotherOutputIsRefused)
{
    std::string out = f->dir + "/towers";
    std::filesystem::create_directories(out);
    // The "/./" spells the path differently from the one the program builds out of the call sign
    // and antenna system id. Neither file exists yet, so the clash has to be found from the paths
    // themselves.
    std::string output = out + "/./WZZ2-8000002-towers.csv";
    run_outcome near =
        run_kelmovix(f->inputs() + " --station WZZ2 --study --towers-out " + out + " --output " + output);
    EXPECT_EQ(near.status, 2);
    EXPECT_TRUE(has(near.err, "--towers-out " + out + "/WZZ2-8000002-towers.csv is also --output " + output))
        << near.err;
    // The directory was made empty just above, so this shows that the refusal came before either
    // output was opened.
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

// A DAN station's day system is its one tower, non-directional: judged by the one wavelength
// and 60 degrees of 1.30002(a) with the tower's own field, while its night array is judged by
// 1.30002(b).
TEST(NearDanStation, TheDaySystemIsNonDirectionalAndTheNightOneDirectional)
{
    // At 1 MHz 40 m is 48 electrical degrees: over the 36 of a directional station, under the 60
    // of a non-directional one.
    fixture g({{"2000007", 1, 30.0, 150.0, 40.0}, {"2000001", 1, 0.0, 2000.0, 40.0}});
    std::string path = g.lms + "/gis_am_ant_sys.dat";
    std::string ant_sys = read_file(path);
    std::size_t from = ant_sys.find("L|DA1|8000002|");
    ASSERT_NE(from, std::string::npos);
    std::size_t to = ant_sys.find("\r\n", from);
    std::string night = ant_sys.substr(from, to - from);
    // Copied before the night row is edited, so both start from the original DA1 row and each
    // takes its own hours.
    std::string day = night;
    night.replace(night.find("|C|U|"), 5, "|C|N|");
    night.replace(0, 5, "L|DAN");
    day.replace(day.find("|C|U|"), 5, "|C|D|");
    // The day system gets its own id, which has no rows in the towers table; its field has to come
    // from its rms.
    day.replace(0, std::string("L|DA1|8000002|").size(), "L|DAN|8000009|");
    day.replace(
        day.find("|5.0||500.0|500.0|2|"), std::string("|5.0||500.0|500.0|2|").size(), "|5.0||300.0|300.0|1|");
    // The match stopped before the \r\n, so the original row end still closes the night row and
    // one more is needed between the two.
    ant_sys.replace(from, to - from, day + "\r\n" + night);
    write(path, ant_sys);

    run_outcome run = run_kelmovix(g.inputs() + " --station WZZ2 --efficiency 0.5 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::vector<nlohmann::json>> by_hours;
    // Kept in a named variable: looping directly over an element of the parsed temporary would
    // leave the loop with a reference to a destroyed document.
    const nlohmann::json pairs = nlohmann::json::parse(run.out)["pairs"];
    for (const nlohmann::json& pair : pairs)
        by_hours[pair["hours"].get<std::string>()].push_back(pair);
    // By day just the structure at 150 m is within one wavelength; the one at 2000 m is not. By
    // night both are within ten wavelengths, hence the two pairs expected there.
    ASSERT_EQ(by_hours["day"].size(), 1u) << run.out;
    const nlohmann::json& day_pair = by_hours["day"][0];
    EXPECT_EQ(day_pair["asr_registration"], "2000007");
    EXPECT_EQ(day_pair["station"], "nd");
    EXPECT_EQ(day_pair["fcc_paragraph"], "1.30002(a)");
    EXPECT_NEAR(day_pair["fcc_distance_limit_km"].get<double>(), 0.299792, 1e-6);
    EXPECT_EQ(day_pair["notice"], false);
    // The one tower's field: 300 mV/m at 1 kW times the root of 5 kW.
    EXPECT_NEAR(day_pair["field_mv_m_at_1km"].get<double>(), 300.0 * std::sqrt(5.0), 1e-9);
    ASSERT_EQ(by_hours["night"].size(), 2u) << run.out;
    for (const nlohmann::json& pair : by_hours["night"]) {
        EXPECT_EQ(pair["station"], "da");
        EXPECT_EQ(pair["fcc_paragraph"], "1.30002(b)");
        EXPECT_EQ(pair["notice"], true);
    }
}

// The database's own Q is the study's, said in its note: the station's study from the data is
// the typed study with that Q, not the one with the formula's.
TEST_F(NearCommandLine, StudyFromTheDataTakesTheDatabasesQ)
{
    std::string path = f->lms + "/gis_am_ant_sys.dat";
    std::string ant_sys = read_file(path);
    // The text is unique to WZZ2's row, as KZZ1 has other power and rms figures. The replacement
    // fills the blank q_factor cell between them with 40.
    std::size_t at = ant_sys.find("|5.0||500.0|");
    ASSERT_NE(at, std::string::npos);
    ant_sys.replace(at, std::string("|5.0||500.0|").size(), "|5.0|40|500.0|");
    write(path, ant_sys);
    run_outcome near = run_kelmovix(f->inputs() + " --station WZZ2 --study");
    ASSERT_EQ(near.status, 0) << near.err;
    auto rows = rows_of(near.out);
    ASSERT_FALSE(rows.empty());
    std::string study = study_typed_by_hand(f->dir, rows);
    run_outcome with_q = run_kelmovix(study + " --q 40 --json");
    run_outcome formula = run_kelmovix(study + " --json");
    ASSERT_EQ(with_q.status, 0) << with_q.err;
    ASSERT_EQ(formula.status, 0) << formula.err;
    nlohmann::json given = nlohmann::json::parse(with_q.out), computed = nlohmann::json::parse(formula.out);
    for (std::size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(rows[i].at("asr_registration"));
        EXPECT_NE(rows[i].at("study_note").find("Q 40 mV/m at 1 km as the database's q_factor gives it"),
            std::string::npos)
            << rows[i].at("study_note");
        double excess = std::stod(rows[i].at("study_excess_db"));
        EXPECT_DOUBLE_EQ(excess, given["structures"][i]["alone"]["largest_excess_db"].get<double>());
        // Shows that the Q makes a difference. Without it the equality above would also hold if
        // both studies ignored the Q they were given.
        EXPECT_NE(excess, computed["structures"][i]["alone"]["largest_excess_db"].get<double>());
    }
}

// The towers written out are the study's own file: read back they give the same study, and
// a top-loaded tower keeps its switch and heights and its note.
TEST_F(NearCommandLine, TowersWrittenOutStudyTheSameWhenReadBack)
{
    write(f->lms + "/gis_am_towers.dat",
        "ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|spacing_deg|top_loaded_switch|"
        "topload_a|topload_b|topload_c|topload_d|tower_num|tower_ref_switch|^|\r\n"
        "8000002|90.0|1.000|0.0|0.0|0.0|0|||||1|0|^|\r\n"
        "8000002|95.0|1.000|0.0|-90.0|90.0|1|75.0|20.0|||2|0|^|\r\n");
    std::string out = f->dir + "/towers";
    std::filesystem::create_directories(out);
    run_outcome near = run_kelmovix(f->inputs() + " --station WZZ2 --study --json --towers-out " + out);
    ASSERT_EQ(near.status, 0) << near.err;
    nlohmann::json pairs = nlohmann::json::parse(near.out)["pairs"];
    std::string towers = out + "/WZZ2-8000002-towers.csv";
    std::string written = read_file(towers);
    // The switch, 75 and 20 must stand in the written row beside the total height of 95, or a
    // study reading the file back could not tell that the tower is top-loaded.
    EXPECT_TRUE(has(written, "2,1,-90,90,0,origin,95,0.5,1,75,20,,\r\n")) << written;

    const nlohmann::json& nearest = pairs[0];
    std::string structure = f->dir + "/structure.csv";
    write(structure,
        "location,height,height_unit,distance,distance_unit,direction\nS," +
            std::to_string(nearest["height_m"].get<double>()) + ",m," +
            std::to_string(nearest["distance_km"].get<double>()) + ",km," +
            std::to_string(nearest["direction_deg"].get<double>()) + "\n");
    run_outcome study = run_kelmovix(
        "study --towers " + towers + " --freq 1 --power 5 --rms 500 --structures " + structure + " --json");
    ASSERT_EQ(study.status, 0) << study.err;
    nlohmann::json json = nlohmann::json::parse(study.out);
    for (const std::string& note :
        {json["station"]["notes"][0].get<std::string>(), nearest["study_note"].get<std::string>()})
        EXPECT_TRUE(has(
            note, "is top-loaded: modelled as a straight wire of its total electrical height, 95 degrees"))
            << note;
    // The structure typed back to six decimals stands within a millimetre of where the data put it.
    EXPECT_NEAR(json["structures"][0]["alone"]["largest_excess_db"].get<double>(),
        nearest["study_excess_db"].get<double>(), 1e-3);
}

TEST_F(NearCommandLine, StudyTakesTopLoadedTowersAsStraightWiresAndRefusesSpecialFormulasAndHeightsOutOfRange)
{
    const std::string header =
        "ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|spacing_deg|"
        "top_loaded_switch|topload_a|topload_b|topload_c|topload_d|tower_num|tower_ref_switch|^|\r\n"
        "8000002|90.0|1.000|0.0|0.0|0.0|0|||||1|0|^|\r\n";
    // The height column is 0 here, so the tower's height has to come from its top-loading figures:
    // 70 and 20 give 90 degrees.
    write(f->lms + "/gis_am_towers.dat", header + "8000002|0|1.000|0.0|-90.0|90.0|1|70.0|20.0|||2|0|^|\r\n");
    run_outcome run = run_kelmovix(f->inputs() + " --station WZZ2 --study");
    ASSERT_EQ(run.status, 0) << run.err;
    auto rows = rows_of(run.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(has(rows[0].at("study_note"),
        "tower 2 of antenna system 8000002 is top-loaded: modelled as a "
        "straight wire of its total electrical height"))
        << rows[0].at("study_note");
    EXPECT_NE(rows[0].at("study_verdict"), "");

    write(f->lms + "/gis_am_towers.dat", header + "8000002|90.0|1.000|0.0|-90.0|90.0|3|||||2|0|^|\r\n");
    run = run_kelmovix(f->inputs() + " --station WZZ2 --study --json");
    // A tower the model does not take is no failure of the run: the status stays 0, the reason
    // goes to study_error and the verdict is null.
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json pairs = nlohmann::json::parse(run.out)["pairs"];
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs[0]["study_error"],
        "tower 2 of antenna system 8000002 is given by special formula 3 "
        "(47 CFR 73.160), which the model does not take");
    EXPECT_TRUE(pairs[0]["study_verdict"].is_null());

    // A height the study's towers file would refuse is refused from the data too, and
    // a top-loaded tower's total height counts.
    for (const char* tower : {"8000002|250.0|1.000|0.0|-90.0|90.0|0|||||2|0|^|\r\n",
             "8000002|0|1.000|0.0|-90.0|90.0|1|200.0|50.0|||2|0|^|\r\n"}) {
        SCOPED_TRACE(tower);
        write(f->lms + "/gis_am_towers.dat", header + tower);
        run = run_kelmovix(f->inputs() + " --station WZZ2 --study --json");
        ASSERT_EQ(run.status, 0) << run.err;
        pairs = nlohmann::json::parse(run.out)["pairs"];
        ASSERT_FALSE(pairs.empty());
        EXPECT_EQ(pairs[0]["study_error"],
            "tower 2 of antenna system 8000002: height_deg 250 is out of range: 18 to 225 electrical degrees");
    }
}

// Stations studied together in one run, every nec2c run in one pool, give what each
// studied alone gives; a station whose model fails marks its rows and the exit status.
TEST_F(NearCommandLine, StationsStudiedTogetherGiveWhatEachGivesAlone)
{
    std::string ant_sys = read_file(f->lms + "/gis_am_ant_sys.dat");
    std::size_t at = ant_sys.find("|ND1|8000001|");
    ASSERT_NE(at, std::string::npos);
    // The new text has the same 13 characters' length. KZZ1 becomes a directional station with two
    // towers of its own below, so its larger distance applies and the kzz1_pairs table does not
    // hold in this test.
    ant_sys.replace(at, 13, "|DA1|8000001|");
    write(f->lms + "/gis_am_ant_sys.dat", ant_sys);
    write(f->lms + "/gis_am_towers.dat",
        "ant_sys_id|elec_hgt_deg|field_ratio|orientation_deg|phasing_deg|spacing_deg|top_loaded_switch|"
        "topload_a|topload_b|topload_c|topload_d|tower_num|tower_ref_switch|^|\r\n"
        "8000001|90.0|1.000|0.0|0.0|0.0|0|||||1|0|^|\r\n"
        "8000001|90.0|0.700|120.0|60.0|110.0|0|||||2|0|^|\r\n"
        "8000002|90.0|1.000|0.0|0.0|0.0|0|||||1|0|^|\r\n"
        "8000002|90.0|1.000|0.0|-90.0|90.0|0|||||2|0|^|\r\n");
    run_outcome all = run_kelmovix(f->inputs() + " --all --study --json");
    ASSERT_EQ(all.status, 0) << all.err;
    nlohmann::json together = nlohmann::json::parse(all.out)["pairs"];
    std::size_t compared = 0;
    for (const char* call : {"KZZ1", "WZZ2"}) {
        run_outcome one = run_kelmovix(f->inputs() + " --station " + call + " --study --json");
        ASSERT_EQ(one.status, 0) << one.err;
        nlohmann::json alone = nlohmann::json::parse(one.out);
        for (const nlohmann::json& pair : alone["pairs"]) {
            for (const nlohmann::json& other : together) {
                // Pairs are matched by call sign and registration, not by position, because the
                // combined run lists both stations' rows in one array.
                if (other["call_sign"] != pair["call_sign"] ||
                    other["asr_registration"] != pair["asr_registration"])
                    continue;
                SCOPED_TRACE(std::string(call) + " " + pair["asr_registration"].get<std::string>());
                for (const char* name : {"study_verdict", "study_excess_db", "study_azimuth_deg",
                         "study_together_excess_db", "study_error"})
                    EXPECT_EQ(other[name], pair[name]) << name;
                compared++;
            }
        }
    }
    // Equality means that each pair of the combined run met its counterpart; without the count, a
    // run that matched nothing would pass.
    EXPECT_EQ(compared, together.size());

    write(f->lms + "/gis_am_augs.dat",
        "ant_sys_id|azimuth_deg|radiation_aug|span_deg|^|\r\n"
        "8000002|0.0|1.0|40.0|^|\r\n");
    run_outcome failed = run_kelmovix(f->inputs() + " --all --study --json");
    // Exit status 1 marks a study that failed, as against 2 for a refused command and 0 for towers
    // the model declines. The output is still complete JSON, in which KZZ1's rows must not mention
    // the augmentation.
    EXPECT_EQ(failed.status, 1) << failed.err;
    nlohmann::json with_failure = nlohmann::json::parse(failed.out);
    for (const nlohmann::json& pair : with_failure["pairs"]) {
        if (pair["call_sign"] == "WZZ2")
            EXPECT_TRUE(has(pair["study_error"].get<std::string>(), "study: the augmentation at 0 degrees"));
        else
            EXPECT_TRUE(pair["study_error"].is_null() ||
                !has(pair["study_error"].get<std::string>(), "augmentation"));
    }
}

// The station's own tower, registered in the ASR, is marked and left out of its study, which
// models it as the array; the structure beside it is studied.
TEST(NearStationTower, IsMarkedAndLeftOutOfTheStudy)
{
    if (stated_accuracy() < 6.0)
        GTEST_SKIP() << "the layout needs the 11 m shift";
    // 74.948 m is a quarter of the 299.792 m wavelength, so due north at that distance the first
    // structure stands where the array's second tower is. The second one, 500 m to the east, is an
    // ordinary neighbour.
    fixture f({{"3000001", 1, 0.0, 74.948, 90.0}, {"3000002", 1, 90.0, 500.0, 40.0}});
    run_outcome run = run_kelmovix(f.inputs() + " --station WZZ2 --study --json");
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json answer = nlohmann::json::parse(run.out);
    ASSERT_EQ(answer["pairs"].size(), 2u);
    for (const nlohmann::json& pair : answer["pairs"]) {
        bool tower = pair["asr_registration"] == "3000001";
        SCOPED_TRACE(pair["asr_registration"].get<std::string>());
        EXPECT_EQ(pair["station_tower"], tower);
        // The station's own tower has a reason in study_error and no verdict; the neighbour has a
        // verdict and no error.
        EXPECT_EQ(pair["study_error"].is_null(), !tower);
        EXPECT_EQ(pair["study_verdict"].is_null(), tower);
    }
}

struct refusal_case {
    const char* label;
    const char* args; // ASR and LMS stand for the fixture's directories
    const char* message;
};

// Takes its data set from NearCommandLine, so these cases too are skipped where the stated
// accuracy is below 6 m.
class NearRefusal : public NearCommandLine, public testing::WithParamInterface<refusal_case> { };

// Used on the arguments and on the expected message alike, because some messages quote a path. The
// search is case-sensitive, so the option --asr is left alone while ASR is replaced.
std::string with_paths(std::string args, const fixture& f)
{
    for (auto [name, path] :
        {std::pair<std::string, std::string>{"ASR", f.asr}, {"LMS", f.lms}, {"DIR", f.dir}}) {
        // The search goes on after the inserted path, not at its start, so a path that contains
        // the name it replaces cannot keep the loop going for ever.
        for (std::size_t at = args.find(name); at != std::string::npos;
             at = args.find(name, at + path.size()))
            args.replace(at, name.size(), path);
    }
    return args;
}

// A refused run says why, exits 2 and leaves the file it was to write as it was.
TEST_P(NearRefusal, SaysWhyAndLeavesTheOutput)
{
    std::string output = f->dir + "/out.csv";
    // The output exists beforehand with known text, so a run that truncates it before finding the
    // mistake is caught by the comparison below.
    write(output, "old\n");
    std::filesystem::create_directories(f->dir + "/empty");
    // --output is added to every case, which is what makes the --kml DIR/out.csv case a clash of
    // two outputs.
    run_outcome run = run_kelmovix(with_paths(GetParam().args, *f) + " --output " + output);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(has(run.err, with_paths(GetParam().message, *f))) << run.err;
    EXPECT_EQ(read_file(output), "old\n");
    // The four entries are asr, lms, empty and out.csv. A fifth would be a partial or temporary
    // file that the refused run had not removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f->dir), {}), 4) << "a file left behind";
}

// Each case breaks one rule of the command line or its inputs, and its message is a piece of the
// expected stderr, not the whole. The label becomes part of the test's name, so labels must be
// unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, NearRefusal,
    testing::Values(refusal_case{"no_question", "near --asr ASR --am LMS", "give --station CALL_OR_ID"},
        refusal_case{"no_asr", "near --am LMS --all", "--asr PATH is needed"},
        refusal_case{"asr_with_site", "near --asr ASR --am LMS --site 38.5,-97.7 --height 60m",
            "--site asks of the AM data alone"},
        refusal_case{"unknown_station", "near --asr ASR --am LMS --station KZZ9",
            "no current antenna system of the call sign or facility id KZZ9"},
        refusal_case{"height_in_wavelengths", "near --am LMS --site 38.5,-97.7 --height 0.25wl",
            "a site's electrical height differs from station to station"},
        refusal_case{"site_too_tall_in_feet", "near --am LMS --site 38.5,-97.7 --height 5000ft",
            "--height 5000ft is out of range: more than 0 up to 3280.73 ft (1000 m)"},
        refusal_case{"site_too_tall_in_metres", "near --am LMS --site 38.5,-97.7 --height 1001m",
            "--height 1001m is out of range: more than 0 up to 1000 m"},
        refusal_case{"site_out_of_range", "near --am LMS --site 95,-97.7 --height 60m",
            "latitude 95 is out of range: -90 to 90 degrees"},
        refusal_case{"unknown_hours", "near --asr ASR --am LMS --station KZZ1 --hours dawn",
            "--hours dawn is no mode of operation"},
        refusal_case{"efficiency_out_of_range", "near --asr ASR --am LMS --all --efficiency 2",
            "--efficiency 2 is out of range: 0.1 to 0.9999"},
        refusal_case{"asr_missing", "near --asr DIR/none --am LMS --all", "DIR/none"},
        refusal_case{"am_without_tables", "near --asr ASR --am DIR/empty --all", "holds neither"},
        refusal_case{"towers_out_missing",
            "near --asr ASR --am LMS --station WZZ2 --study --towers-out DIR/none",
            "--towers-out DIR/none is not a directory: make it first"},
        refusal_case{"output_over_an_input", "near --asr ASR --am LMS --all --skipped ASR/RA.dat",
            "--skipped ASR/RA.dat is in the --asr directory"},
        refusal_case{"two_outputs_one_file", "near --asr ASR --am LMS --all --kml DIR/out.csv",
            "--kml DIR/out.csv is also --output"},
        refusal_case{"two_new_outputs_one_file",
            "near --asr ASR --am LMS --all --geojson DIR/new.json --kml DIR/./new.json",
            "--kml DIR/./new.json is also --geojson DIR/new.json"}),
    [](const testing::TestParamInfo<refusal_case>& info) { return std::string(info.param.label); });

} // namespace

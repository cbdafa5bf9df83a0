/*
 * Turns one fuzzer input into a file for the FCC readers and checks what they make of it. The
 * first byte chooses a table or a zip, and the remaining bytes become that file's content. A table
 * is read from a directory whose other tables hold the good rows below, so that its records can
 * find their partners. The problem_of overloads then look at the values read and at the origins of
 * skipped records. The directory lasts from case to case, so each table case has to put its file
 * back.
 */
#include "support/fcc_check.h"

#include "fcc/am_rows.h"
#include "fcc/records.h"
#include "support/files.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// RA, CO and EN carry the same A0000101 and 1000001, which tie the three rows to one structure;
// change them together.
const char good_ra[] =
    "RA|REG|A0000101|1000001|90000001|NE||I|C|01/15/2020|01/15/2020|02/01/2020|06/30/2020||06/30/2020|C||"
    "Pat||Example||Tower Manager|Y|100 SAMPLE ROAD|TESTVILLE|KS|20999|66999|121.9|305.0|125.0|430.0|"
    "GTOWER|12/01/2019|2019-ACE-0001-OE|70/7460-1L|1|4, 8, 13|7|||N|01/15/2020||||||\r\n";
// The total seconds agree with the degrees, minutes and seconds: 38 * 3600 + 30 * 60 + 15.2 =
// 138615.2, and 97 45 30.8 gives 351930.8.
const char good_co[] = "CO|REG|A0000101|1000001|90000001|T|38|30|15.2|N|138615.2|97|45|30.8|W|351930.8||\r\n";
const char good_en[] =
    "EN|REG|A0000101|1000001|90000001|O|L||L99999901|Example Tower Holdings LLC|||||5555550101||"
    "towers@example.com|1 EXAMPLE PLAZA|SUITE 100||TESTVILLE|KS|66999|Pat Example|9999999901\r\n";
const char good_facility[] =
    "TESTVILLE|KS||||KZZ1|||US|1010|AM|KS|01/02/2015||999001|06/01/2029|LICEN|||M|0|01/02/2015|0|0|"
    "|||||03/04/2021|^|\r\n";
// The link between the other two CDBS tables: application 9000001 is named by the antenna system,
// and facility 999001 by the facility row.
const char good_application[] =
    "BL00000001|AM|9000001|999001|BL|TESTVILLE|KS|1010||KZZ1|AM|L|N|||||||||||||03/04/2021|^|\r\n";
// The position stands here in three forms that agree: 38 30 13.0 is 138613 seconds and, with 90
// added, 128.503611 degrees; 97 45 29.0 is 351929 seconds and, with 180 added, 277.758056.
const char good_ant_sys[] =
    "ND1|8000001|9000001|0||||||||U|38|N|30|13.0|97|W|45|29.0|||1.0|||282.0|1|C|128.503611|"
    "277.758056||L|138613|351929|N|||N|03/04/2021|^|\r\n";
// Unlike the CDBS rows, the LMS tables begin with a row of column names.
const char lms_facility[] = "facility_id|fac_callsign|fac_frequency|^|\r\n999001|KZZ1|1010|^|\r\n";
// The row declares three towers and one augmentation, though the tables for these exist only while
// a case supplies one of them.
const char lms_ant_sys[] =
    "am_dom_status|ant_dir_ind|ant_mode|ant_sys_id|application_id|aug_count|augmented_ind|bad_data_switch|"
    "biased_lat|"
    "biased_long|domestic_pattern|dummy_data_switch|efficiency_restricted|efficiency_theoretical|eng_record_"
    "type|"
    "feed_circ_other|feed_circ_type|grandfathered_ind|hours_operation|last_update_date|lat_deg|lat_dir|lat_"
    "min|"
    "lat_sec|lat_whole_secs|lon_deg|lon_dir|lon_min|lon_sec|lon_whole_secs|mainkey|power|q_factor|"
    "q_factor_custom_ind|rms_augmented|rms_standard|rms_theoretical|specified_hrs_range|tower_count|^|\r\n"
    "L|D|DA1|8000001|9000001|1|Y||129.016667|276.178333|A||||C||||N|2021-03-04|39|N|1|0.0|140460|96|W|10|42."
    "0|"
    "346242||1.0|||330.2|326.1|310.5||3|^|\r\n";
const char lms_application[] = "application_id|facility_id|^|\r\n9000001|999001|^|\r\n";

struct table_case {
    const char* dir;
    const char* file;
    bool asr;
    const char* good; // what the file holds between cases; none for a table that is not there
};

// The order gives the first input byte its meaning, so moving or adding an entry changes which
// file a stored seed stands for.
const table_case cases[] = {
    {"asr", "RA.dat", true, good_ra},
    {"asr", "CO.dat", true, good_co},
    {"asr", "EN.dat", true, good_en},
    {"cdbs", "am_ant_sys.dat", false, good_ant_sys},
    {"cdbs", "facility.dat", false, good_facility},
    {"lms", "gis_am_ant_sys.dat", false, lms_ant_sys},
    {"lms", "gis_am_towers.dat", false, nullptr},
    {"lms", "gis_am_augs.dat", false, nullptr},
};

// Takes a size because the fuzzer's bytes may contain nulls. Each write replaces the whole file,
// leaving nothing of a longer earlier case.
void write(const fs::path& path, const char* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

void write(const fs::path& path, const std::string& text)
{
    write(path, text.data(), text.size());
}

// The good tables of each kind, of which a case overwrites one with the fuzzer's file.
void write_good_tables(const std::string& dir)
{
    // Made before the loop, whose own dir hides the parameter.
    fs::path root(dir);
    for (const char* dir : {"asr", "cdbs", "lms"})
        fs::create_directories(root / dir);
    write(root / "asr/RA.dat", good_ra);
    write(root / "asr/CO.dat", good_co);
    write(root / "asr/EN.dat", good_en);
    write(root / "cdbs/facility.dat", good_facility);
    write(root / "cdbs/application.dat", good_application);
    write(root / "cdbs/am_ant_sys.dat", good_ant_sys);
    write(root / "lms/gis_facility.dat", lms_facility);
    write(root / "lms/gis_application.dat", lms_application);
    write(root / "lms/gis_am_ant_sys.dat", lms_ant_sys);
}

// The directory the cases write in, with the good tables, for the life of the process.
struct work_dir {
    // Set before the constructor's body runs, so the tables are written into a directory that
    // already exists.
    std::string path = make_temp_dir();
    work_dir() { write_good_tables(path); }
    ~work_dir() { remove_dir(path); }
    // A copy's destructor would remove the directory while the other object still used it.
    work_dir(const work_dir&) = delete;
    work_dir& operator=(const work_dir&) = delete;
};

std::string origin_problem(const fcc::read_summary& summary)
{
    for (const fcc::skipped_record& record : summary.skipped)
        if (record.origin.file.empty() || record.origin.line == 0)
            return "a skipped record without its file and line: " + record.detail;
    return "";
}

// The limits themselves pass, so a pole or longitude 180 is a position; a NaN or an infinity is
// not.
bool is_position(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90 && std::abs(lon) <= 180;
}

std::string problem_of(const fcc::asr_data& data)
{
    // The height test is written as a negated comparison so that a NaN, which compares false with
    // everything, is reported too.
    for (const fcc::asr_structure& s : data.structures)
        if (!is_position(s.latitude_deg, s.longitude_deg) || !(s.overall_height_m >= 0) || s.origin.line == 0)
            return "structure " + s.registration_number + " read with no position, height or line";
    return origin_problem(data.summary);
}

std::string problem_of(const fcc::am_data& data)
{
    for (const fcc::am_antenna_system& s : data.systems) {
        // 530 and 1710 kHz pass, but a power or field of exactly zero does not; the negations
        // catch NaN here as well.
        if (!is_position(s.nad27_latitude_deg, s.nad27_longitude_deg) || !(s.frequency_khz >= 530) ||
            !(s.frequency_khz <= 1710) || !(s.power_kw > 0) || !(s.rms_theoretical_mv_m > 0))
            return "antenna system " + std::to_string(s.antenna_system_id) +
                " read with a value out of range";
        // Starting at 1 skips systems with no tower or just one. Equal neighbours are accepted: 1,
        // 2, 2 passes and 1, 3, 2 is reported.
        for (std::size_t i = 1; i < s.towers.size(); ++i)
            if (s.towers[i - 1].tower_number > s.towers[i].tower_number)
                return "antenna system " + std::to_string(s.antenna_system_id) + "'s towers out of order";
    }
    return origin_problem(data.summary);
}

} // namespace

std::string fcc_check(const std::string& input)
{
    if (input.empty())
        return "";
    // Made at the first input that is not empty, then shared by later calls and removed when the
    // process exits normally.
    static work_dir dir;
    const char* bytes = input.data() + 1;
    std::size_t length = input.size() - 1;
    auto first = static_cast<unsigned char>(input[0]);
    fcc::am_read_options am_options{.every_record = (first & 0x80) != 0};
    // With eight tables the remainder runs from 0 to 9: 8 is an ASR zip and 9 an AM zip. The top
    // bit takes part in it too: 0x03 and 0x85 (133) both pick entry 3, the second with
    // every_record set.
    std::size_t pick = first % (std::size(cases) + 2);
    std::string problem;
    // Only input_error counts as a proper refusal; any other exception passes on to the caller.
    try {
        if (pick < std::size(cases)) {
            const table_case& c = cases[pick];
            write(fs::path(dir.path) / c.dir / c.file, bytes, length);
            if (c.asr)
                problem = problem_of(fcc::read_asr(dir.path + "/asr"));
            else
                problem = problem_of(fcc::read_am_tables(dir.path + "/" + c.dir, am_options));
        } else {
            std::string zip = dir.path + "/tables.zip";
            write(zip, bytes, length);
            if (pick == std::size(cases))
                problem = problem_of(fcc::read_asr(zip));
            else
                problem = problem_of(fcc::read_am_tables(zip, am_options));
        }
    } catch (const fcc::input_error&) {
    }
    // Reached after a refusal as well as after a read, so the next case finds its neighbours good
    // again. A zip needs no such step, since the next zip case overwrites it.
    if (pick < std::size(cases)) {
        const table_case& c = cases[pick];
        fs::path file = fs::path(dir.path) / c.dir / c.file;
        // A table that has no good text must be absent between cases, not empty.
        if (c.good)
            write(file, c.good);
        else
            fs::remove(file);
    }
    return problem;
}

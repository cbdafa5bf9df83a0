// libFuzzer target: the FCC readers on the fuzzer's bytes. The first byte picks the file
// they stand for (an ASR table beside two good ones, a CDBS or LMS AM table beside good
// ones, or a whole zip); what the readers refuse must be an input_error, and whatever
// they read must be named by file and line. The AM tables are read without the move to
// NAD83, whose PROJ processes would make the fuzzer crawl.
#include "fcc/am_rows.h"
#include "fcc/records.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The three ASR records share the numbers 1000001 and 90000001, so that they belong to one
// registration and a case that replaces one table still has matching partners in the other two.
const char good_ra[] =
    "RA|REG|A0000101|1000001|90000001|NE||I|C|01/15/2020|01/15/2020|02/01/2020|06/30/2020||06/30/2020|C||"
    "Pat||Example||Tower Manager|Y|100 SAMPLE ROAD|TESTVILLE|KS|20999|66999|121.9|305.0|125.0|430.0|"
    "GTOWER|12/01/2019|2019-ACE-0001-OE|70/7460-1L|1|4, 8, 13|7|||N|01/15/2020||||||\r\n";
const char good_co[] = "CO|REG|A0000101|1000001|90000001|T|38|30|15.2|N|138615.2|97|45|30.8|W|351930.8||\r\n";
const char good_en[] =
    "EN|REG|A0000101|1000001|90000001|O|L||L99999901|Example Tower Holdings LLC|||||5555550101||"
    "towers@example.com|1 EXAMPLE PLAZA|SUITE 100||TESTVILLE|KS|66999|Pat Example|9999999901\r\n";
// The CDBS tables are tied by their numbers: the antenna system names application 9000001, which
// names facility 999001. Changing one of these numbers here means changing it in the other tables
// too.
const char good_facility[] =
    "TESTVILLE|KS||||KZZ1|||US|1010|AM|KS|01/02/2015||999001|06/01/2029|LICEN|||M|0|01/02/2015|0|0|"
    "|||||03/04/2021|^|\r\n";
const char good_application[] =
    "BL00000001|AM|9000001|999001|BL|TESTVILLE|KS|1010||KZZ1|AM|L|N|||||||||||||03/04/2021|^|\r\n";
const char good_ant_sys[] =
    "ND1|8000001|9000001|0||||||||U|38|N|30|13.0|97|W|45|29.0|||1.0|||282.0|1|C|128.503611|"
    "277.758056||L|138613|351929|N|||N|03/04/2021|^|\r\n";
// The LMS tables begin with a record of column names, which the CDBS ones above do not have.
const char lms_facility[] = "facility_id|fac_callsign|fac_frequency|^|\r\n999001|KZZ1|1010|^|\r\n";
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

// The first byte of an input picks a row by its position, so inserting, removing or moving rows
// changes what the inputs already saved stand for.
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

// Empty until the first input that is not empty has set up the folder; that is how later calls
// know the good tables are there.
std::string work_dir;

void remove_work_dir()
{
    std::error_code ec;
    // The error code keeps a failed removal from throwing, which in an exit handler would end the
    // process through std::terminate.
    fs::remove_all(work_dir, ec);
}

void write(const fs::path& path, const char* data, std::size_t size)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a reader opens it. The explicit size lets NUL bytes through.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

void write(const fs::path& path, const std::string& text)
{
    write(path, text.data(), text.size());
}

// The good tables of each kind, of which a case overwrites one with the fuzzer's file.
void write_good_tables()
{
    fs::path root(work_dir);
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

template <typename Data> void check_origins(const Data& data)
{
    // Both readers' results fit here, as only summary.skipped is used. Aborting makes libFuzzer
    // keep the input that led to the record without an origin.
    for (const fcc::skipped_record& record : data.summary.skipped)
        if (record.origin.file.empty() || record.origin.line == 0) {
            std::fprintf(stderr, "a skipped record without its file and line: %s\n", record.detail.c_str());
            std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // libFuzzer calls this function many times in one process, so the folder is made once and used
    // again. mkdtemp writes the final name into its argument, which must therefore be an array and
    // not a literal. An abort does not run the exit handler, so the folder stays behind after a
    // crash.
    if (work_dir.empty()) {
        char name[] = "/tmp/kelmovix-fcc-fuzz-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        work_dir = name;
        std::atexit(remove_work_dir);
        write_good_tables();
    }
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    std::size_t length = size - 1;
    // The top bit shares its byte with the pick below: 3 and 133 both pick cdbs/am_ant_sys.dat,
    // but only 133 has the bit set and asks for every record.
    fcc::am_read_options am_options{.every_record = (data[0] & 0x80) != 0};
    // With eight rows the remainder runs from 0 to 9: 0 to 7 replace a table, 8 is a zip for the
    // ASR reader and 9 a zip for the AM reader.
    std::size_t pick = data[0] % (std::size(cases) + 2);
    // Only input_error is caught, as the proper way to refuse a file. Another exception leaves the
    // function and counts as a crash.
    try {
        if (pick < std::size(cases)) {
            const table_case& c = cases[pick];
            write(fs::path(work_dir) / c.dir / c.file, bytes, length);
            if (c.asr)
                check_origins(fcc::read_asr(work_dir + "/asr"));
            else
                check_origins(fcc::read_am_tables(work_dir + "/" + c.dir, am_options));
        } else {
            std::string zip = work_dir + "/tables.zip";
            write(zip, bytes, length);
            if (pick == std::size(cases))
                check_origins(fcc::read_asr(zip));
            else
                check_origins(fcc::read_am_tables(zip, am_options));
        }
    } catch (const fcc::input_error&) {
    }
    // This runs after a refusal too, so the next input finds the good tables again and its result
    // depends on its own bytes alone. A row without good contents has its file removed. The zip
    // needs no such step, since each zip case overwrites it whole.
    if (pick < std::size(cases)) {
        const table_case& c = cases[pick];
        fs::path file = fs::path(work_dir) / c.dir / c.file;
        if (c.good)
            write(file, c.good);
        else
            fs::remove(file);
    }
    return 0;
}

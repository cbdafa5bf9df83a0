// The ASR and the AM tables read together, the AM side on its own thread.
#include "fcc/both_readers.h"
#include "fcc_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const char no_program[] = "/nonexistent/proj-program";

// What the caller is told when a side fails: the ASR's fault first, as when the two are
// read one after the other, then the AM side's, whichever thread met it.
TEST(BothReaders, SayTheAsrsFaultFirstThenTheAmSides)
{
    fcc_fixture fixture;
    std::string missing_asr = fixture.dir + "/no-asr", missing_am = fixture.dir + "/no-am";
    std::string empty_am = fixture.dir + "/am", am = fixture.dir + "/lms";
    std::filesystem::create_directories(empty_am);
    std::filesystem::create_directories(am);
    fixture.write("lms/gis_facility.dat",
        crlf({"facility_id|fac_callsign|fac_frequency|fac_service|^|", "999002|WZZ2|1540|AM|^|"}));
    fixture.write("lms/gis_application.dat", crlf({"application_id|facility_id|^|", "9000002|999002|^|"}));
    fixture.write("lms/gis_am_ant_sys.dat",
        crlf({"am_dom_status|ant_mode|ant_sys_id|application_id|augmented_ind|efficiency_theoretical|"
              "eng_record_type|hours_operation|lat_deg|lat_dir|lat_min|lat_sec|lon_deg|lon_dir|lon_min|"
              "lon_sec|power|q_factor|rms_theoretical|^|",
            "L|ND1|8000001|9000002|N||C|U|39|N|1|0.0|96|W|10|42.0|1.0||300.0|^|"}));
    struct {
        const char* label;
        std::string asr, am;
        bool proj_there;
        bool datum_fault; // else an input_error
        std::string named;
    } cases[] = {
        {"both unreadable", missing_asr, missing_am, true, false, missing_asr},
        {"the ASR unreadable and PROJ missing", missing_asr, empty_am, false, false, missing_asr},
        {"the AM unreadable", "", missing_am, true, false, missing_am},
        {"PROJ missing", "", am, false, true, no_program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fcc::am_read_options am_options;
        if (!c.proj_there)
            am_options.programs = {.datum = no_program, .cache_dir = ""};
        try {
            fcc::read_asr_and_am(c.asr, {}, c.am, am_options);
            ADD_FAILURE() << "nothing thrown";
        } catch (const fcc::input_error& error) {
            EXPECT_FALSE(c.datum_fault);
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        } catch (const fcc::datum_error& error) {
            EXPECT_TRUE(c.datum_fault) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

} // namespace

// The real nec2c's outputs with every number in them replaced by one that means nothing (too
// large, zero, too small): every mode says why its moment-method numbers are missing, and none
// prints a number that is not finite.
#include "formats/csv.h"
#include "support/binary_run.h"
#include "support/csv_rows.h"
#include "support/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// At 1 MHz a wavelength is about 300 m, so 0.25wl stands for a tower of about 75 m.
const std::string estimate = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 0.3km "
                             "--efficiency 0.5 --mom --radius 0.3 --am-tower 90deg";
const std::string sweep = "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --radius 0.3";
// One header and two data rows, so the batch's table must come back with three rows.
const std::string rows = "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n"
                         "a,1000,km,1.0,0.25,wl,1,km,0.5\n"
                         "b,1000,km,1.0,0.1,wl,0.3,km,0.5\n";

// A number that is not one, as printf writes them.
bool shows_no_number(const std::string& text)
{
    // The neighbours must not be letters, so "-nan" and "inf," match but "info" does not.
    static const std::regex not_finite(R"((^|[^a-z])-?(nan|inf)([^a-z]|$))", std::regex::icase);
    return !std::regex_search(text, not_finite);
}

// The parameter is the text that takes each number's place; it goes straight into a sed
// replacement, so it may hold no slash, ampersand or backslash.
class MeaninglessNumbers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The script drops the first PATH entry, its own directory, before calling nec2c;
        // otherwise it would call itself without end. It then edits its fourth argument in place,
        // so it relies on the output path being passed there.
        dir = make_temp_dir();
        // the real nec2c, then every number it printed in E notation made the one asked for
        std::ofstream(dir + "/nec2c") << "#!/bin/sh\nPATH=${PATH#*:} nec2c \"$@\" || exit $?\n"
                                      << "sed -i -E 's/-?[0-9]+\\.[0-9]+E[-+][0-9]+/" << GetParam()
                                      << "/g' \"$4\"\n";
        // A PATH search passes over a file that cannot be executed, and the real nec2c would then
        // run with its numbers unchanged.
        chmod((dir + "/nec2c").c_str(), 0755);
        // The directory has to come first: the script removes exactly one entry, and finds the
        // real nec2c in what is left.
        env = "PATH='" + dir + "':\"$PATH\"";
    }
    void TearDown() override { remove_dir(dir); }

    std::string dir, env;
};

TEST_P(MeaninglessNumbers, EachModeSaysWhyAndPrintsNoNumberThatIsNotOne)
{
    run_outcome text = run_kelmovix(estimate, "", env);
    EXPECT_EQ(text.status, 1) << text.err;
    EXPECT_NE(text.out.find("Not computed: "), std::string::npos) << text.out;
    EXPECT_TRUE(shows_no_number(text.out)) << text.out;

    run_outcome json = run_kelmovix(estimate + " --json", "", env);
    EXPECT_EQ(json.status, 1) << json.err;
    // With exceptions off, bad JSON gives a discarded value, so the assertion below can print what
    // was received.
    nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json.out;
    EXPECT_TRUE(parsed["mom"]["error"].is_string()) << parsed["mom"].dump();
    // On a non-const object operator[] adds a missing key as null, so this holds for an absent key
    // as well.
    EXPECT_TRUE(parsed["mom"]["grounded"].is_null()) << parsed["mom"].dump();
    EXPECT_TRUE(parsed["mom"]["textbook_below"].is_null()) << parsed["mom"].dump();

    run_outcome batch = run_kelmovix("batch --mom --radius 0.3", rows, env);
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_TRUE(shows_no_number(batch.out)) << batch.out;
    std::vector<std::vector<std::string>> table = csv_rows_of(batch.out);
    ASSERT_EQ(table.size(), 3u) << batch.out;
    // When the column is missing, find returns the end and the index equals the header's size,
    // which the next assertion stops before it is used.
    std::size_t error_column = std::find(table[0].begin(), table[0].end(), "mom_error") - table[0].begin();
    ASSERT_LT(error_column, table[0].size());
    for (std::size_t row = 1; row < table.size(); ++row)
        EXPECT_NE(table[row][error_column], "") << "row " << row << " says why";

    run_outcome swept = run_kelmovix(sweep, "", env);
    EXPECT_EQ(swept.status, 1) << swept.err;
    EXPECT_TRUE(shows_no_number(swept.out)) << swept.out.substr(0, 2000);
    // 231 of 231 means that not one height kept a moment-method result.
    EXPECT_NE(swept.err.find("231 of 231 heights have no moment-method result"), std::string::npos) << swept.err;
}

// 9.99999E+307 fits a double, whose limit is about 1.8E+308, but its square overflows; the square
// of 1.00000E-300 underflows to zero.
INSTANTIATE_TEST_SUITE_P(EachNumber, MeaninglessNumbers,
    ::testing::Values("9.99999E+307", "9.99999E+14", "0.00000E+00", "1.00000E-300"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // Test names take only letters, digits and underscores: "1.00000E-300" becomes
        // "1_00000E_300".
        std::string name;
        for (const char* c = info.param; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace

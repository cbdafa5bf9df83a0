// A batch from CSV text to CSV text, with its exit status and messages.
#include "batch/batch.h"
#include "cases/structure_case.h"
#include "formats/csv.h"
#include "formats/number_text.h"

#include "process/children.h"
#include "support/csv_rows.h"
#include "support/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include <numbers>
#include <thread>
#include <unistd.h>

namespace {

// What one batch leaves behind: the status is 0 when all rows are good, 1 when some row has an
// error, and 2 when the input or output itself fails.
struct batch_outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs a batch over text held in memory, using unnamed temporary files for both ends. A null `mom`
// leaves the moment-method columns out.
batch_outcome run_csv(const std::string& input, const mom_settings* mom = nullptr)
{
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // The stream stands at its end after the write; without the rewind the batch would read an
    // empty file.
    std::rewind(in);
    output_target target;
    target.use_descriptor(fileno(out), "out.csv");
    testing::internal::CaptureStderr();
    int status = run_batch(in, "in.csv", target, {}, mom);
    // Members in braces are evaluated from left to right, and the output is read back only after
    // run_batch has returned.
    batch_outcome outcome{status, read_stream(out), testing::internal::GetCapturedStderr()};
    std::fclose(in);
    std::fclose(out);
    return outcome;
}

// Eleven columns. The tests rely on that count: the first added column has index 11.
const std::string header = "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,"
                           "efficiency,direction,station\n";
// The twelve columns a batch adds after the input's own, in output order.
const std::string result_header =
    "field_mv_m_at_1km,height_wl,height_deg,distance_km,direction_deg,chart_field_mv_m_at_1km,"
    "re_rad_mv_m_at_1mi,re_rad_mv_m_at_1km,ripple_db,fcc_nd,fcc_da,error";

// The column of `name` in the output's header.
std::size_t column(const std::vector<std::string>& out_header, const std::string& name)
{
    for (std::size_t i = 0; i < out_header.size(); ++i)
        if (out_header[i] == name)
            return i;
    // The failure is recorded and the caller goes on with column 0, so a missing name fails the
    // test without an index out of bounds.
    ADD_FAILURE() << "no column " << name;
    return 0;
}

TEST(Batch, ABadRowAmongGoodOnesGetsItsErrorAndStatus1)
{
    batch_outcome outcome = run_csv(header +
        "\"Tower, \"\"A\"\"\",1000,km,1.0,0.25,wl,1,km,0.5,45,nd\n"
        "Pole B,1000,km,1.0,0.25,wl,1,km,1.5,,\n"
        "Mast C,621.37,MI,1.0,100,ft,1000,ft,0.7,,da\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "kelmovix: in.csv:3: efficiency 1.5 is out of range: 0.1 to 0.9999\n");
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 4u);
    const auto& names = rows[0];
    EXPECT_EQ(names.size(), 11u + 12u);
    std::string joined;
    // Joins the added names again, so that their order is checked as well as their number.
    for (std::size_t i = 11; i < names.size(); ++i)
        joined += (i == 11 ? "" : ",") + names[i];
    EXPECT_EQ(joined, result_header);

    EXPECT_EQ(rows[1][0], "Tower, \"A\"") << "the location comes back as it was";
    EXPECT_EQ(rows[1][column(names, "re_rad_mv_m_at_1km")], "37.25881162263451");
    // 0.25 wavelengths times 360 degrees is 90.
    EXPECT_EQ(rows[1][column(names, "height_deg")], "90");
    EXPECT_EQ(rows[1][column(names, "direction_deg")], "45");
    EXPECT_EQ(rows[1][column(names, "fcc_nd")], "no");
    EXPECT_EQ(rows[1][column(names, "fcc_da")], "") << "a non-directional station is screened as one";
    EXPECT_EQ(rows[1][column(names, "error")], "");

    EXPECT_EQ(rows[2][column(names, "error")], "efficiency 1.5 is out of range: 0.1 to 0.9999");
    EXPECT_EQ(rows[2][column(names, "re_rad_mv_m_at_1km")], "");
    EXPECT_EQ(rows[2][column(names, "ripple_db")], "");
    // This row names no station kind, so both screenings are filled in; they use the field, height
    // and distance, not the efficiency that was refused.
    EXPECT_EQ(rows[2][column(names, "fcc_nd")], "no") << "the screening needs no efficiency";
    EXPECT_EQ(rows[2][column(names, "fcc_da")], "yes");

    // 621.37 mV/m at 1 mile times 1.609344 gives 999.998 at 1 km, and 1000 ft times 0.30481 m
    // gives 0.30481 km. The unit in capitals is accepted too.
    EXPECT_EQ(rows[3][column(names, "field_mv_m_at_1km")], "999.9980812800001");
    EXPECT_EQ(rows[3][column(names, "distance_km")], "0.30481");
    EXPECT_NE(rows[3][column(names, "re_rad_mv_m_at_1km")], "");
}

// Every added column against the value its name says, all of them different, so that two
// columns swapped in the output fail here. The estimate's own numbers come from the same
// structure typed as the command line types it.
TEST(Batch, EachAddedColumnHoldsTheValueItsNameSays)
{
    // The station is left blank so that both screenings appear, and this structure answers them
    // differently, no and yes. That keeps the twelve cells distinct.
    batch_outcome outcome = run_csv(header + "x,1000,km,1.0,0.25,wl,1.2,km,0.5,45,\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 2u);
    typed_structure typed;
    typed.field = {"1000", "km", "--field", "1000@1km"};
    typed.freq = {"1.0", "", "--freq", "1.0"};
    typed.height = typed_with_unit("--height", "0.25wl");
    typed.distance = typed_with_unit("--distance", "1.2km");
    typed.efficiency = {"0.5", "", "--efficiency", "0.5"};
    typed.direction = {"45", "", "--direction", "45"};
    structure_result r = assess_structure(typed);
    // The results are optional, and the table below dereferences them, so the test stops here if
    // one is absent.
    ASSERT_TRUE(r.chart_field && r.re_rad_1km && r.re_rad_1mi && r.ripple_db);
    const struct {
        const char* name;
        std::string cell;
    } expected[] = {
        {"field_mv_m_at_1km", "1000"},
        {"height_wl", "0.25"},
        {"height_deg", "90"},
        {"distance_km", "1.2"},
        {"direction_deg", "45"},
        {"chart_field_mv_m_at_1km", shortest_text(*r.chart_field)},
        {"re_rad_mv_m_at_1mi", shortest_text(*r.re_rad_1mi)},
        {"re_rad_mv_m_at_1km", shortest_text(*r.re_rad_1km)},
        {"ripple_db", shortest_text(*r.ripple_db)},
        {"fcc_nd", "no"},
        {"fcc_da", "yes"},
        {"error", ""},
    };
    ASSERT_EQ(rows[0].size(), 11u + std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Proves the premise of the test: if two expected cells were equal, swapping their columns
        // would go unnoticed.
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_NE(expected[i].cell, expected[j].cell) << expected[i].name << " and " << expected[j].name;
        // The position is checked by index and the value by name, so a header and its values
        // cannot drift apart together.
        EXPECT_EQ(rows[0][11 + i], expected[i].name);
        EXPECT_EQ(rows[1][column(rows[0], expected[i].name)], expected[i].cell) << expected[i].name;
    }
}

TEST(Batch, ColumnsAreFoundByNameInAnyCaseAndOrder)
{
    batch_outcome outcome =
        run_csv(" EFFICIENCY ,Height_Unit,HEIGHT,Freq_MHz,Field_At,FIELD,Lat,Lon,Station_Lat,"
                "Station_Lon,Note\n0.5,wl,0.25,1.0,km,1000,40,-74.99,40,-75,kept\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][10], "kept") << "columns of no meaning here pass through";
    // The structure lies 0.01 degree of longitude east of the station at latitude 40, which is
    // about 0.85 km, and so the direction is close to 90 degrees.
    EXPECT_EQ(rows[1][column(rows[0], "distance_km")].substr(0, 5), "0.853");
    EXPECT_NEAR(std::stod(rows[1][column(rows[0], "direction_deg")]), 90.0, 0.01);
}

// The results of one row, from the first added column on.
std::vector<std::string> result_cells(const std::string& out)
{
    auto rows = csv_rows_of(out);
    // An EXPECT with an early return, because ASSERT can be used only in functions that return
    // void.
    EXPECT_EQ(rows.size(), 2u) << out;
    if (rows.size() != 2u)
        return {};
    // Found by name and not by number, as the inputs compared here have fewer columns than the
    // common header.
    std::size_t first = column(rows[0], "field_mv_m_at_1km");
    return {rows[1].begin() + static_cast<std::ptrdiff_t>(first), rows[1].end()};
}

// The results are compared as text, so a frequency in kilohertz has to convert to the same number
// as 1.01 MHz, down to the last digit written.
TEST(Batch, AFrequencyInKilohertzGivesWhatTheSameInMegahertzGives)
{
    const std::string structure = ",0.25,wl,300,m,0.5\n";
    batch_outcome in_mhz = run_csv(
        "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n1000,km,1.01" + structure);
    ASSERT_EQ(in_mhz.status, 0) << in_mhz.err;
    std::vector<std::string> expected = result_cells(in_mhz.out);
    // A unit written in the cell wins over the one in the column's name: "1.01MHz" under freq_khz
    // is still 1.01 MHz.
    const std::pair<const char*, const char*> same[] = {
        {"freq_khz", "1010"}, {"freq_khz", "1.01MHz"}, {"freq_mhz", "1010 kHz"}, {"FREQ_KHZ", "1010KHZ"}};
    for (const auto& [name, cell] : same) {
        batch_outcome outcome = run_csv("field,field_at," + std::string(name) +
            ",height,height_unit,distance,distance_unit,efficiency\n1000,km," + cell + structure);
        EXPECT_EQ(outcome.status, 0) << name << " " << cell << ": " << outcome.err;
        EXPECT_EQ(result_cells(outcome.out), expected) << name << " " << cell;
    }
    // Without a unit the column's name decides, so 1.01 is taken as kilohertz and refused. The
    // message offers the likely meaning, but the row is not worked out on that guess.
    batch_outcome bare = run_csv(
        "field,field_at,freq_khz,height,height_unit,distance,distance_unit,efficiency\n1000,km,1.01" + structure);
    EXPECT_EQ(bare.status, 1);
    EXPECT_EQ(bare.err,
        "kelmovix: in.csv:2: freq_khz 1.01 is out of range: 540 to 1700 kHz; did you mean 1.01 MHz (1010 kHz)?\n");
}

// An input that is refused as a whole, with the exact message expected for it.
struct input_fault_case {
    const char* label;
    std::string input;
    std::string message;
};

TEST(Batch, InputThatIsNoTableOfStructuresEndsWithStatus2)
{
    using namespace std::string_literals;
    // Cutting the last character off `header` removes its newline, so that one more column can be
    // added. The binary case needs the s suffix to keep its zero bytes, and its literal is split
    // after \x7f because E and F would otherwise be read as further hex digits. Ten thousand
    // commas make 10,001 fields, one over the limit.
    const input_fault_case cases[] = {
        {"empty file", "", "kelmovix: in.csv:1: the file is empty; it needs a header row\n"},
        {"no efficiency column",
            "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit\n",
            "kelmovix: in.csv:1: the header has no column \"efficiency\"\n"},
        {"neither distance nor coordinates",
            "field,field_at,freq_mhz,height,height_unit,efficiency,lat,lon\n",
            "kelmovix: in.csv:1: the header has neither the columns \"distance\" and \"distance_unit\" "
            "nor "
            "\"station_lat\", \"station_lon\", \"lat\" and \"lon\"\n"},
        {"no frequency column", "field,field_at,height,height_unit,distance,distance_unit,efficiency\n",
            "kelmovix: in.csv:1: the header has neither the column \"freq_mhz\" nor \"freq_khz\": give one of "
            "them\n"},
        {"the frequency in both units", header.substr(0, header.size() - 1) + ",freq_khz\n",
            "kelmovix: in.csv:1: the header has both the columns \"freq_mhz\" and \"freq_khz\": give one of "
            "them\n"},
        {"a column twice", header.substr(0, header.size() - 1) + ",Field\n",
            "kelmovix: in.csv:1: the column \"field\" is there twice\n"},
        {"binary data",
            header +
                "x,1000,km,1.0,0.25,wl,1,km,0.5,,\n\x7f"
                "ELF\x02\x01\0\0"s,
            "kelmovix: in.csv:3: byte 0x7F is not text: this is not a CSV file\n"},
        {"an unterminated quote", header + "\"x,1000,km,1.0,0.25,wl,1,km,0.5,,\n",
            "kelmovix: in.csv:2: a quote opened in this row is never closed\n"},
        {"more fields than any sheet has", header + std::string(10000, ',') + "\n",
            "kelmovix: in.csv:2: a row of more than 10,000 fields is not a table row\n"},
    };
    // Unlike an error in one row, which gives status 1 and lets the batch go on, these faults give
    // status 2.
    for (const input_fault_case& c : cases) {
        batch_outcome outcome = run_csv(c.input);
        EXPECT_EQ(outcome.status, 2) << c.label;
        EXPECT_EQ(outcome.err, c.message) << c.label;
    }
}

// A fault far into the input, in a chunk of its own among many worked at once: the rows and
// messages before it are all written, and nothing after it.
TEST(Batch, AFaultFarIntoTheInputEndsTheOutputAtItsRow)
{
    using namespace std::string_literals;
    std::string input = header;
    const int before = 30000;
    for (int i = 0; i < before; ++i)
        input += std::to_string(i) +
            (i % 1000 ? ",1000,km,1.0,0.25,wl,1,km,0.5,,\n" : ",,km,1.0,0.25,wl,1,km,0.5,,\n");
    // The s suffix keeps the zero byte inside the string; a plain literal would end at it.
    input += "bad\0,1000,km,1.0,0.25,wl,1,km,0.5,,\n"s;
    // These rows have no field either, so reporting any of them would upset the count of messages
    // below.
    for (int i = 0; i < 20000; ++i)
        input += "after,,km,1.0,0.25,wl,1,km,0.5,,\n";
    batch_outcome outcome = run_csv(input);
    EXPECT_EQ(outcome.status, 2);
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), before + 1u);
    EXPECT_EQ(rows.back()[0], std::to_string(before - 1));
    std::string last_line = "kelmovix: in.csv:30002: byte 0x00 is not text: this is not a CSV file\n";
    EXPECT_TRUE(outcome.err.ends_with(last_line)) << outcome.err.substr(outcome.err.size() - 200);
    EXPECT_NE(outcome.err.find("in.csv:29002: field "), std::string::npos);
    EXPECT_EQ(outcome.err.find("after"), std::string::npos);
    // 30 rows without a field and the final fault make 31 lines.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), before / 1000 + 1);
}

// Like run_csv, but for a stream the caller has opened and must close, so that streams that fail
// can be tried.
batch_outcome run_from(std::FILE* in)
{
    std::FILE* out = std::tmpfile();
    output_target target;
    target.use_descriptor(fileno(out), "out.csv");
    testing::internal::CaptureStderr();
    int status = run_batch(in, "in.csv", target, {});
    batch_outcome outcome{status, read_stream(out), testing::internal::GetCapturedStderr()};
    std::fclose(out);
    return outcome;
}

TEST(Batch, AFileThatCannotBeReadIsNamedWithTheCause)
{
    // A directory can be opened for reading on Linux, and the error comes only with the first
    // read.
    std::FILE* directory = std::fopen("/", "rb");
    ASSERT_NE(directory, nullptr);
    batch_outcome outcome = run_from(directory);
    std::fclose(directory);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "kelmovix: in.csv:1: the input cannot be read: Is a directory\n");
    // The header could not be read, so not even a header row is written.
    EXPECT_EQ(outcome.out, "");

    // A read that fails part-way is no end of the file: the rows before it stand, the row it cut does not.
    std::string row = "x,1000,km,1.0,0.25,wl,1,km,0.5,,\n";
    std::string text = header + row + row;
    std::FILE* failing = file_failing_after(text, header.size() + row.size() + 5);
    outcome = run_from(failing);
    std::fclose(failing);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "kelmovix: in.csv:3: the input cannot be read: Input/output error\n");
    EXPECT_EQ(csv_rows_of(outcome.out).size(), 2u);
}

// The rows are written on a thread of their own: the batch stops at its first failed write
// and the output names the cause.
TEST(Batch, AFailedWriteStopsTheBatchAndIsNamedWithItsCause)
{
    std::string input = header;
    for (int i = 0; i < 20000; ++i)
        input += "x,1000,km,1.0,0.25,wl,1,km,0.5,,\n";
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    // Linux's /dev/full accepts being opened and refuses writes as if the disk were full.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    output_target target;
    target.use_descriptor(fileno(full), "out.csv");
    testing::internal::CaptureStderr();
    int status = run_batch(in, "in.csv", target, {});
    std::string err = testing::internal::GetCapturedStderr();
    std::fclose(full);
    std::fclose(in);
    EXPECT_EQ(status, 2);
    // run_batch reports the failed write by its status alone. The cause stays with the target
    // until finish() hands it over, so it is not told twice.
    EXPECT_EQ(err, "");
    EXPECT_EQ(target.finish(), "cannot write out.csv: No space left on device");
}

TEST(Batch, RowsWithTooFewFieldsOrNoValuesAreRowErrors)
{
    batch_outcome outcome = run_csv(header + "short,1000,km\n\nx,,km,abc,0.25,wl,1,km,0.5,,xy\n");
    EXPECT_EQ(outcome.status, 1);
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 3u) << "a blank line is no row";
    std::size_t error = column(rows[0], "error");
    EXPECT_EQ(rows[1].size(), rows[0].size()) << "a short row is filled out to the header";
    EXPECT_EQ(rows[1][error].substr(0, 40), "the row has 3 fields, the header 11; fre");
    // The faults of a row are gathered into one cell, joined by semicolons, and do not end at the
    // first.
    EXPECT_EQ(rows[2][error],
        "station xy is not a station kind: give nd or da; field mV/m at 1 km has no number; freq_mhz "
        "abc is not a number");
    EXPECT_NE(outcome.err.find("in.csv:4: freq_mhz abc is not a number"), std::string::npos) << outcome.err;
    auto lonely = csv_rows_of(run_csv(header + "lonely\n").out);
    ASSERT_EQ(lonely.size(), 2u);
    EXPECT_EQ(lonely[1][error].substr(0, 36), "the row has 1 field, the header 11; ");
}

// Cells are read in any case, and a message shows them as they were typed: numbers in capitals
// give the same number, and an echo of 2J5 is not 2j5.
TEST(Batch, MessagesShowTheCellsAsTheyWereTyped)
{
    // The first row has capitals in its number, units and station kind and must pass. The other
    // two each hold one bad cell whose capitals have to survive in the message.
    batch_outcome outcome = run_csv(header + "A,1E3,KM,1.0,0.25,WL,1,Km,0.5,,ND\nB,1E3,KM,X1.0,0.25,WL,1,KM,0.5,,ND\n" +
        "C,1000,km,1.0,0.25,wl,1,km,0.5,,2J5\n");
    EXPECT_EQ(outcome.status, 1);
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][column(rows[0], "field_mv_m_at_1km")], "1000");
    EXPECT_EQ(rows[1][column(rows[0], "error")], "");
    EXPECT_EQ(rows[2][column(rows[0], "error")], "freq_mhz X1.0 is not a number");
    EXPECT_EQ(rows[3][column(rows[0], "error")], "station 2J5 is not a station kind: give nd or da");
    EXPECT_EQ(rows[2][0], "B") << "the input's own cells are written as they are";
}

// More rows than one worker takes, so that several run at once: the output keeps the input's order.
TEST(Batch, ManyRowsComeOutInInputOrder)
{
    std::string input = header;
    const int count = 20000;
    // The heights rise by 0.000025 from 0.05 to just under 0.55, inside the accepted range.
    // std::to_string writes six decimals, enough to keep neighbouring rows different.
    for (int i = 0; i < count; ++i)
        input +=
            std::to_string(i) + ",1000,km,1.0," + std::to_string(0.05 + 0.5 * i / count) + ",wl,1,km,0.5,,\n";
    batch_outcome outcome = run_csv(input);
    EXPECT_EQ(outcome.status, 0);
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), count + 1u);
    std::size_t height_wl = column(rows[0], "height_wl");
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(rows[i + 1][0], std::to_string(i));
        // The expected number goes through the same text as the input, since the rounding to six
        // decimals can change the value computed here.
        ASSERT_EQ(std::stod(rows[i + 1][height_wl]), std::stod(std::to_string(0.05 + 0.5 * i / count))) << i;
    }
}

// Eleven columns again, with am_tower in the place of station, so the first moment-method column
// has index 11 + 12.
const std::string mom_header =
    "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,"
    "direction,am_tower\n";

// What the library gives for the structure of a row alone, its height typed in wavelengths: as
// many physical wavelengths in the model.
mom_result alone(double ant_wl, double dist)
{
    // The radius must be the one the batch settings use, because the tests compare these results
    // for exact equality.
    mom_options thin;
    thin.radius_m = 0.05;
    thin.physical_wl = ant_wl;
    return mom_cross_check({1000.0, 1.0, ant_wl, dist, 0.5}, thin);
}

TEST(BatchCrossCheck, AddsItsColumnsToEveryRowAndKeepsTheDecksOfEachRow)
{
    std::string decks = make_temp_dir();
    mom_settings settings;
    settings.radius_m = 0.05;
    std::string refused;
    // The keeper reports a directory it cannot use through `refused`, which must stay empty here.
    settings.keep_deck = deck_keeper_open(decks, refused);
    ASSERT_EQ(refused, "");
    batch_outcome outcome = run_csv(mom_header +
            "tower,1000,km,1.0,0.25,wl,0.3,km,0.5,45,90deg\n"
            "bad,1000,km,1.0,0.25,wl,1,km,1.5,,\n"
            "no tower,1000,km,1.0,0.05,wl,1,km,0.5,,\n"
            "tower typed badly,1000,km,1.0,0.3,wl,1,km,0.5,,90rad\n",
        &settings);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
        "kelmovix: in.csv:3: efficiency 1.5 is out of range: 0.1 to 0.9999\n"
        "kelmovix: in.csv:5: am_tower 90rad has an unknown unit: give wl, ft, m or deg\n");
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 5u);
    const auto& names = rows[0];
    std::string added;
    // Starts after the 11 input columns and the 12 ordinary results.
    for (std::size_t i = 11 + 12; i < names.size(); ++i)
        added += (added.empty() ? "" : ",") + names[i];
    EXPECT_EQ(added,
        "mom_grounded_mv_m_at_1km,mom_insulated_mv_m_at_1km,mom_tuned_mv_m_at_1km,mom_detuned_mv_m_at_1km,"
        "mom_detuned_reactance_ohm,mom_detuned_inductance_uh,mom_detuned_capacitance_pf,mom_detuned_detunes,"
        "mom_textbook_below,mom_error,mom_ripple_db,mom_ripple_above_rms_db,mom_ripple_below_rms_db,mom_ripple_detuned_db");

    mom_result near = alone(0.25, 0.3);
    // The comparisons below mean something only if this run on its own succeeded.
    ASSERT_EQ(near.error, "");
    // Reading the cell back gives exactly the library's number, so the text in the output loses no
    // digits.
    EXPECT_EQ(std::stod(rows[1][column(names, "mom_grounded_mv_m_at_1km")]), near.grounded.at_1km);
    EXPECT_EQ(std::stod(rows[1][column(names, "mom_insulated_mv_m_at_1km")]), near.insulated.at_1km);
    EXPECT_EQ(std::stod(rows[1][column(names, "mom_tuned_mv_m_at_1km")]), near.tuned.at_1km);
    // lossless, the tuned maximum is above the textbook by construction, so it is not listed
    EXPECT_EQ(rows[1][column(names, "mom_textbook_below")], "grounded");
    EXPECT_EQ(rows[1][column(names, "mom_error")], "");
    EXPECT_GT(std::stod(rows[1][column(names, "mom_ripple_db")]), 1.0);
    // the detuning of a quarter-wave wire is an inductor at the station's 1 MHz
    EXPECT_EQ(std::stod(rows[1][column(names, "mom_detuned_mv_m_at_1km")]), near.detuned.at_1km);
    EXPECT_EQ(std::stod(rows[1][column(names, "mom_detuned_reactance_ohm")]), near.detuned.reactance_ohms);
    // Inductance is reactance over 2 pi f; with f in MHz the result is in microhenries, and f is
    // 1.0 here. The comparison allows for the last digits because the order of the operations may
    // differ.
    EXPECT_DOUBLE_EQ(std::stod(rows[1][column(names, "mom_detuned_inductance_uh")]),
        near.detuned.reactance_ohms / (2.0 * std::numbers::pi * 1.0));
    // A positive reactance is given as an inductance, and the capacitance stays blank.
    EXPECT_EQ(rows[1][column(names, "mom_detuned_capacitance_pf")], "");
    double above = std::stod(rows[1][column(names, "mom_ripple_above_rms_db")]);
    double below = std::stod(rows[1][column(names, "mom_ripple_below_rms_db")]);
    EXPECT_GT(above, 0.5);
    EXPECT_GT(below, 0.5);
    EXPECT_LT(std::stod(rows[1][column(names, "mom_ripple_detuned_db")]), 0.1)
        << "the detuned structure hardly bends the pattern";

    for (const char* empty : {"mom_grounded_mv_m_at_1km", "mom_tuned_mv_m_at_1km", "mom_textbook_below",
             "mom_error", "mom_ripple_db"})
        EXPECT_EQ(rows[2][column(names, empty)], "") << "a bad row has no cross-check: " << empty;
    // The word "none" says that the cross-check ran and found nothing below the textbook, whereas
    // the blank cell of the bad row says that it did not run.
    EXPECT_EQ(rows[3][column(names, "mom_textbook_below")], "none");
    EXPECT_EQ(
        std::stod(rows[3][column(names, "mom_grounded_mv_m_at_1km")]), alone(0.05, 1.0).grounded.at_1km);
    EXPECT_EQ(rows[3][column(names, "mom_ripple_db")], "") << "no tower, no ripple";
    EXPECT_EQ(rows[4][column(names, "error")], "am_tower 90rad has an unknown unit: give wl, ft, m or deg");
    // The unreadable tower height costs this row its error message and status, not the runs that
    // need no tower.
    EXPECT_NE(rows[4][column(names, "mom_grounded_mv_m_at_1km")], "")
        << "the structure is cross-checked all the same";

    // The kept files carry the line number of their row in the input, so the first data row is
    // line2.
    for (const char* kept : {"line2-grounded.nec", "line2-tower-structure.out", "line2-tower-detuned.nec",
             "line4-driven.nec", "line5-insulated.out"})
        EXPECT_TRUE(std::filesystem::exists(decks + "/" + kept)) << kept;
    EXPECT_FALSE(std::filesystem::exists(decks + "/line3-grounded.nec")) << "a bad row runs nothing";
    remove_dir(decks);
}

// Rows finish in any order over the pool; each comes out in its place with its own numbers.
TEST(BatchCrossCheck, RowsComeOutInInputOrderWithTheirOwnResults)
{
    std::string input = mom_header;
    const int count = 48;
    // The last of the 48 heights is 0.05 + 0.012 * 47 = 0.614 wavelengths, still under the limit
    // of 0.625.
    auto height = [](int i) { return 0.05 + 0.012 * i; };
    for (int i = 0; i < count; ++i)
        input += std::to_string(i) + ",1000,km,1.0," + std::to_string(height(i)) + ",wl,1,km,0.5,,\n";
    mom_settings settings;
    settings.radius_m = 0.05;
    batch_outcome outcome = run_csv(input, &settings);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), count + 1u);
    std::size_t grounded = column(rows[0], "mom_grounded_mv_m_at_1km");
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(rows[i + 1][0], std::to_string(i));
    // The order is checked for all rows, but the numbers for just the first, a middle and the
    // last, as each comparison takes another full cross-check.
    for (int i : {0, 17, count - 1})
        EXPECT_EQ(std::stod(rows[i + 1][grounded]),
            alone(std::stod(std::to_string(height(i))), 1.0).grounded.at_1km)
            << i;
}

} // namespace

namespace {

// The rows written into a pipe, the later half only after `pause`.
batch_outcome run_slow_input(const std::string& rows, std::chrono::milliseconds pause)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {-1, "", "no pipe"};
    // The header goes out with the first copy of the rows and a second copy follows, so two rows
    // passed in become four in the batch.
    std::string first = header + rows;
    bool written = false;
    std::thread writer([&] {
        bool whole = ::write(ends[1], first.data(), first.size()) == static_cast<ssize_t>(first.size());
        std::this_thread::sleep_for(pause);
        written = whole && ::write(ends[1], rows.data(), rows.size()) == static_cast<ssize_t>(rows.size());
        // Closing the write end is what gives the reader its end of file; run_batch would
        // otherwise wait for more input.
        close(ends[1]);
    });
    std::FILE* in = fdopen(ends[0], "rb");
    std::FILE* out = std::tmpfile();
    output_target target;
    target.use_descriptor(fileno(out), "out.csv");
    testing::internal::CaptureStderr();
    int status = run_batch(in, "in.csv", target, {.progress = true});
    batch_outcome outcome{status, read_stream(out), testing::internal::GetCapturedStderr()};
    // The join comes before `written` is read, which the thread sets, and before the read end is
    // closed, so that a late write still finds a reader.
    writer.join();
    std::fclose(in);
    std::fclose(out);
    EXPECT_TRUE(written);
    return outcome;
}

// A hung nec2c costs a few time limits, not three a row, and is said once; every row keeps its
// textbook numbers and names its cause.
TEST(BatchCrossCheck, AHungNec2cStopsTheRunsAndIsToldOnce)
{
    std::string bin = make_temp_dir();
    std::string log = bin + "/started";
    {
        std::FILE* fake = std::fopen((bin + "/nec2c").c_str(), "w");
        std::fprintf(fake, "#!/bin/sh\necho started >> '%s'\nexec sleep 30\n", log.c_str());
        std::fclose(fake);
    }
    std::filesystem::permissions(bin + "/nec2c", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv may make the pointer from getenv invalid.
    std::string saved = path ? path : "";
    // The directory goes in front of the old PATH, so the false nec2c is found first while sh and
    // sleep can still be found.
    setenv("PATH", (bin + ":" + saved).c_str(), 1);
    mom_settings settings;
    // Far below the 30 seconds of sleep, so every run that starts is stopped by the limit.
    settings.time_limit_s = 0.2;
    std::string input = mom_header;
    for (int i = 0; i < 60; i++)
        input += "r,1000,km,1.0,0.25,wl,1,km,0.5,,\n";
    batch_outcome outcome = run_csv(input, &settings);
    // Put back before the first ASSERT, which could leave the test early and pass the changed PATH
    // on to later tests.
    setenv("PATH", saved.c_str(), 1);

    const std::string stopped = "kelmovix: moment method: not run: 3 nec2c runs in a row took longer than "
                                "0.2 s, so no more are started\n";
    EXPECT_EQ(outcome.status, 1);
    std::size_t told = outcome.err.find(stopped);
    ASSERT_NE(told, std::string::npos) << outcome.err;
    // Searching again from just past the first message shows that 60 rows did not repeat it.
    EXPECT_EQ(outcome.err.find(stopped, told + 1), std::string::npos) << "said once: " << outcome.err;
    std::string started = read_file(log);
    // The script writes one line at each start, so the number of lines is the number of runs.
    std::size_t runs = static_cast<std::size_t>(std::count(started.begin(), started.end(), '\n'));
    // the runs that went side by side at first, and no second round of them
    EXPECT_LE(runs, std::max<std::size_t>(process_usable_cpus(), nec_run_gate_most_time_outs));
    auto rows = csv_rows_of(outcome.out);
    ASSERT_EQ(rows.size(), 61u);
    for (std::size_t i = 1; i < rows.size(); i++) {
        // The textbook estimate does not depend on nec2c and is the same as in an ordinary batch.
        EXPECT_EQ(rows[i][column(rows[0], "re_rad_mv_m_at_1km")], "37.25881162263451");
        EXPECT_NE(rows[i][column(rows[0], "mom_error")], "");
    }
    remove_dir(bin);
}

TEST(BatchProgress, ALongBatchShowsRowsAndRateOnStandardErrorOnly)
{
    const std::string rows = "a,1000,km,1.0,0.25,wl,1,km,0.5,,\nb,1000,km,1.0,0.3,wl,2,km,0.5,,\n";
    // Both copies of the rows arrive at once, which also gives the output the slow run is compared
    // with.
    batch_outcome quick = run_slow_input(rows, std::chrono::milliseconds(0));
    EXPECT_EQ(quick.status, 0);
    EXPECT_EQ(quick.err, "") << "a batch under a second shows no progress";

    // The pause of 1.3 seconds takes the batch past the first second, after which progress is
    // shown.
    batch_outcome slow = run_slow_input(rows, std::chrono::milliseconds(1300));
    EXPECT_EQ(slow.status, 0);
    EXPECT_EQ(slow.out, quick.out) << "the progress line never enters the CSV";
    EXPECT_NE(slow.err.find("\r4 rows, "), std::string::npos) << slow.err;
    EXPECT_NE(slow.err.find(" rows/s "), std::string::npos) << slow.err;
    // After the last carriage return, ESC [K erases the progress line, and the plain total stays
    // in its place.
    EXPECT_EQ(slow.err.substr(slow.err.rfind('\r')), "\r\033[K4 rows\n") << "the line is cleared at the end";
}

} // namespace

namespace {

// Run again on its own output, a batch gives that output again: the columns it adds
// replace the input's of the same name, in any case, instead of coming twice.
TEST(Batch, RunAgainOnItsOwnOutputGivesTheSameOutput)
{
    // The input already has a result column, in capitals and holding "stale", which must give way
    // to the computed one. The second height, 0.8, is above the limit of 0.625, so the error
    // column is put through the second run too.
    std::string input =
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,"
        "RE_RAD_MV_M_AT_1KM,note\n"
        "Mast,1000,km,1.0,0.25,wl,1,km,0.5,stale,kept\n"
        "Bad,1000,km,1.0,0.8,wl,1,km,0.5,,kept\n";
    batch_outcome first = run_csv(input);
    ASSERT_EQ(first.status, 1) << first.err;
    // The output's lines end in CR LF, so the header reaches up to the first CR.
    std::string header = first.out.substr(0, first.out.find('\r'));
    EXPECT_EQ(header.find("RE_RAD"), std::string::npos) << header;
    EXPECT_EQ(first.out.find("stale"), std::string::npos);
    // The results follow straight after the input's last remaining column.
    EXPECT_NE(header.find(",note,field_mv_m_at_1km,"), std::string::npos) << header;
    batch_outcome again = run_csv(first.out);
    // The bad row is still bad the second time: its error is worked out afresh from the height, so
    // the status is 1 again.
    EXPECT_EQ(again.status, 1) << again.err;
    EXPECT_EQ(again.out, first.out);
}

} // namespace

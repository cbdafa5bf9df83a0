// A structure near several stations through the real binary: each station's detuning reactance
// and the two-element network for two of them.
#include "support/binary_run.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>

namespace {

// Builds estimate command lines, runs the binary, and checks the detuning reactance at each
// station's frequency and the two-element network reported for two of them. JSON output gives the
// reactances; the components printed in the text report go back through printed_reactance(), which
// must return nearly the same values. The last test does the same kind of check on batch rows and
// the CSV they produce. The command built here fixes all but the height and the trailing options.
std::string estimate_at(const std::string& height, const std::string& options)
{
    return "estimate --field 1000@1km --freq 1.0 --height " + height +
        " --distance 1km --efficiency 0.5 --mom --radius 0.3 " + options;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The reactance of an L-C network at `mhz`, from its components as the report prints them.
double printed_reactance(bool series, double uh, double pf, double mhz)
{
    // The parallel branch is positive below its resonance, where w * c equals 1 / (w * l), and
    // negative above it; the series branch only rises with frequency.
    double w = 2.0 * std::numbers::pi * mhz * 1e6, l = uh * 1e-6, c = pf * 1e-12;
    return series ? w * l - 1.0 / (w * c) : -1.0 / (w * c - 1.0 / (w * l));
}

// A half-wave structure at 1 MHz is inductive there and capacitive at 1.5 MHz: a trap between.
TEST(AlsoFreqCommandLine, TwoStationsGetBothReactancesAndTheNetworkThatGivesThem)
{
    run_outcome json_run = run_kelmovix(estimate_at("0.5wl", "--also-freq 1.5 --json"));
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    nlohmann::json mom = nlohmann::json::parse(json_run.out)["mom"];
    double here = mom["detuned"]["reactance_ohm"].get<double>();
    double there = mom["also"]["reactance_ohm"][0].get<double>();
    EXPECT_EQ(mom["also"]["freq_mhz"][0], 1.5);
    EXPECT_GT(here, 0.0);
    EXPECT_LT(there, 0.0);
    // Positive at 1 MHz and negative at 1.5 MHz rules out a series network, whose reactance rises
    // with frequency, and leaves the single parallel one with its resonance between the two.
    ASSERT_EQ(mom["network"]["kind"].size(), 1u) << mom["network"];
    EXPECT_EQ(mom["network"]["kind"][0], "parallel");
    EXPECT_TRUE(mom["network"]["trap"][0].get<bool>());

    run_outcome text = run_kelmovix(estimate_at("0.5wl", "--also-freq 1.5"));
    ASSERT_EQ(text.status, 0) << text.err;
    std::smatch found;
    // The report wraps long lines, so a newline and its indent become one blank before the search.
    std::string flat = std::regex_replace(text.out, std::regex("\n +"), " ");
    ASSERT_TRUE(std::regex_search(
        flat, found, std::regex("Both stations +parallel L-C trap, ([0-9.]+) uH and ([0-9.]+) pF")))
        << text.out;
    double uh = std::stod(found[1]), pf = std::stod(found[2]);
    // One percent allows for the rounded digits in the report.
    EXPECT_NEAR(printed_reactance(false, uh, pf, 1.0), here, 0.01 * std::fabs(here));
    EXPECT_NEAR(printed_reactance(false, uh, pf, 1.5), there, 0.01 * std::fabs(there));
    EXPECT_TRUE(has(text.out, "  At 1.5 MHz ")) << text.out;
}

TEST(AlsoFreqCommandLine, ReactancesThatNoTwoElementNetworkGivesAndThreeStationsAreSaidSo)
{
    // shorter than a half wave, the detuning reactance is inductive at both and falls
    run_outcome falling = run_kelmovix(estimate_at("0.25wl", "--also-freq 1.5 --json"));
    ASSERT_EQ(falling.status, 0) << falling.err;
    nlohmann::json network = nlohmann::json::parse(falling.out)["mom"]["network"];
    // Without loss, reactance rises with frequency between resonances, so two positive values that
    // fall fit neither a series nor a parallel pair.
    EXPECT_TRUE(network["kind"].empty());
    EXPECT_TRUE(has(network["none"].get<std::string>(), "Foster's reactance theorem")) << network;

    run_outcome three = run_kelmovix(estimate_at("0.25wl", "--also-freq 1.5 --also-freq 1.2 --json"));
    ASSERT_EQ(three.status, 0) << three.err;
    nlohmann::json mom = nlohmann::json::parse(three.out)["mom"];
    // Two --also-freq options and --freq make three stations; the list holds only the added two.
    EXPECT_EQ(mom["also"]["reactance_ohm"].size(), 2u);
    EXPECT_TRUE(has(mom["network"]["none"].get<std::string>(), "more than two elements")) << mom["network"];

    // read as --freq is: in kHz the same station as in MHz
    run_outcome in_khz = run_kelmovix(estimate_at("0.25wl", "--also-freq 1500kHz --json"));
    ASSERT_EQ(in_khz.status, 0) << in_khz.err;
    EXPECT_EQ(nlohmann::json::parse(in_khz.out)["mom"]["also"],
        nlohmann::json::parse(falling.out)["mom"]["also"]);

    struct refusal {
        const char* typed;
        const char* message;
    };
    for (const refusal& bad : {
             refusal{"2.5", "--also-freq 2.5 is out of range: 0.54 to 1.7 MHz"},
             refusal{"1500", "--also-freq 1500 is out of range: 0.54 to 1.7 MHz; did you mean 1500 kHz (1.5 MHz)?"},
             refusal{"1.5;2000kHz", "--also-freq 2000kHz is out of range: 540 to 1700 kHz"},
             refusal{"1.5GHz", "--also-freq 1.5GHz has an unknown unit: give kHz or MHz"},
         }) {
        // The single quotes keep the semicolon of a list inside the value instead of ending the
        // shell command.
        run_outcome refused = run_kelmovix(estimate_at("0.25wl", std::string("--also-freq '") + bad.typed + "'"));
        EXPECT_EQ(refused.status, 2) << bad.typed;
        EXPECT_TRUE(has(refused.err, bad.message)) << refused.err;
    }
}

TEST(AlsoFreqCommandLine, BatchRowsTakeTheirOwnStations)
{
    run_outcome batch = run_kelmovix("batch --mom --radius 0.3",
        "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,also_freq_mhz\n"
        "1000,km,1.0,0.5,wl,1,km,0.5,1.5\n"
        "1000,km,1.0,0.3,wl,1,km,0.5,1.5;1.2\n"
        "1000,km,1.0,0.3,wl,1,km,0.5,\n");
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_TRUE(has(batch.out,
        ",mom_also_reactance_ohm,mom_network_kind,mom_network_inductance_uh,"
        "mom_network_capacitance_pf,mom_network_none\r\n"))
        << batch.out;
    // A dot in this regex matches neither \r nor \n, so the match stays within one row; the empty
    // cell before \r is mom_network_none.
    EXPECT_TRUE(std::regex_search(
        batch.out, std::regex("\n1000,km,1.0,0.5,wl,1,km,0.5,1.5,.*,-[0-9.]+,parallel,[0-9.]+,[0-9.]+,\r")))
        << batch.out;
    // One reactance per added station, joined by semicolons, then three empty network cells before
    // the reason.
    EXPECT_TRUE(
        std::regex_search(batch.out, std::regex("1.5;1.2,.*,[0-9.]+;[0-9.]+,,,,three or more stations")))
        << batch.out;
    EXPECT_TRUE(has(batch.out, "1000,km,1.0,0.3,wl,1,km,0.5,,")) << batch.out;
}

} // namespace

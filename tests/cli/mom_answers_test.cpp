// The detuning, the base loss and the face widths through the real binary: what estimate --mom
// and batch --mom say of them, and what they refuse.
#include "support/binary_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numbers>
#include <sstream>
#include <string>

namespace {

// 1000 mV/m at 1 km seen from 1 km: a total ground-level field of 1 V/m at the structure.
std::string estimate_at(const std::string& height, const std::string& options)
{
    // The caller's options go last, so an empty string leaves the plain cross-check and --json or
    // a radius can be added to the same station. The height is passed as typed and must carry its
    // unit, as in 0.25wl.
    return "estimate --field 1000@1km --freq 1.0 --height " + height +
        " --distance 1km --efficiency 0.5 --mom " + options;
}

// A plain substring search, so the expected texts below can leave out the column spacing before
// them.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The report's line that starts with `label` after its indent.
std::string report_line(const std::string& report, const std::string& label)
{
    // The two-space indent is part of the match, so a label in the middle of a line is not taken
    // for the start of one. The first matching line wins.
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  " + label, 0) == 0)
            return line;
    // A missing line comes back as readable text and not as an empty string: a failed check then
    // prints which label was absent, and a test can compare with this text to prove that a line is
    // not there.
    return "(no line " + label + ")";
}

// One structure height with the fragments its two report lines must contain and the two flags its
// JSON must carry. detunes also decides whether the report prints its warning sentence.
struct reactance_case {
    const char* height;
    const char* tuned_by;
    const char* detuned_by;
    bool detunes;
    bool anti_resonance;
};

// 1 MHz, a 0.3 m wire: the detuning falls from +1030 ohm at 0.10 wl to +88 at 0.625 wl, where a
// base reactance no longer detunes; near 0.45 wl the tuning reactance is not converged.
TEST(MomAnswers, ReactancesToThreeFiguresAndVeryLargeNearAntiResonance)
{
    // The inductor follows from the reactance at 1 MHz, L = X / (2 pi f): 1030 ohm / 6.2832 gives
    // 164 uH, and 88.0 ohm gives 14.0 uH. Only the last height has detunes false and only 0.45wl
    // has the anti-resonance, so each flag is seen both ways.
    const reactance_case cases[] = {
        {"0.10wl", "+287 ohm at the base", "+1030 ohm at the base (164 uH inductor)", true, false},
        {"0.25wl", "-27.9 ohm at the base", "+529 ohm at the base (84.2 uH inductor)", true, false},
        {"0.45wl", "very large (anti-resonance)", "+265 ohm at the base (42.2 uH inductor)", true, true},
        {"0.50wl", "+1570 ohm at the base", "+215 ohm at the base (34.2 uH inductor)", true, false},
        {"0.625wl", "+260 ohm at the base", "+88.0 ohm at the base (14.0 uH inductor)", false, false},
    };
    for (const reactance_case& c : cases) {
        SCOPED_TRACE(c.height);
        run_outcome text = run_kelmovix(estimate_at(c.height, "--radius 0.3"));
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_TRUE(has(report_line(text.out, "Tuned by"), c.tuned_by)) << report_line(text.out, "Tuned by");
        EXPECT_TRUE(has(report_line(text.out, "Detuned by"), c.detuned_by))
            << report_line(text.out, "Detuned by");
        // Comparing the two booleans checks both directions: the sentence must appear at 0.625wl
        // and must be absent at the other heights.
        EXPECT_EQ(has(text.out, "A base reactance does not detune this structure"), !c.detunes) << text.out;

        run_outcome json_run = run_kelmovix(estimate_at(c.height, "--radius 0.3 --json"));
        ASSERT_EQ(json_run.status, 0) << json_run.err;
        nlohmann::json mom = nlohmann::json::parse(json_run.out)["mom"];
        const nlohmann::json& detuned = mom["detuned"];
        EXPECT_EQ(detuned["detunes"].get<bool>(), c.detunes);
        EXPECT_EQ(mom["anti_resonance"].get<bool>(), c.anti_resonance);
        // With the frequency at 1 MHz the megahertz and the microhenries cancel, so the inductance
        // in uH is the reactance in ohms over 2 pi. Another frequency in estimate_at would need
        // its own factor here.
        EXPECT_DOUBLE_EQ(detuned["inductance_uh"].get<double>(),
            detuned["reactance_ohm"].get<double>() / (2.0 * std::numbers::pi));
        // The detuning reactance is positive at these five heights, which calls for an inductor,
        // so the capacitor's value stays null.
        EXPECT_TRUE(detuned["capacitance_pf"].is_null());
        // This holds even at 0.625wl, where detunes is false: the field still drops below the
        // grounded one.
        EXPECT_LT(detuned["mv_m_at_1km"].get<double>(), mom["grounded"]["mv_m_at_1km"].get<double>());
    }
}

TEST(MomAnswers, ABaseLossLowersTheGroundedField)
{
    // a 10 ohm loss takes the grounded quarter-wave wire of 0.5 m radius from 64.9 to 55.2 mV/m
    run_outcome lossless = run_kelmovix(estimate_at("0.25wl", "--json"));
    run_outcome lossy = run_kelmovix(estimate_at("0.25wl", "--base-loss 10 --json"));
    ASSERT_EQ(lossless.status + lossy.status, 0) << lossless.err << lossy.err;
    nlohmann::json without = nlohmann::json::parse(lossless.out)["mom"];
    nlohmann::json with = nlohmann::json::parse(lossy.out)["mom"];
    EXPECT_NEAR(without["grounded"]["mv_m_at_1km"].get<double>(), 64.9, 0.1);
    EXPECT_NEAR(with["grounded"]["mv_m_at_1km"].get<double>(), 55.2, 0.1);
    // The loss sits in series at the grounded base, so the insulated result must come out
    // identical, compared here as whole JSON objects.
    EXPECT_EQ(with["insulated"], without["insulated"]);
    EXPECT_EQ(with["base_loss_ohm"].get<double>(), 10.0);
    run_outcome text = run_kelmovix(estimate_at("0.25wl", "--base-loss 10"));
    EXPECT_TRUE(has(report_line(text.out, "Base loss"), "10 ohm in series at the grounded base")) << text.out;
    // Without the option the report has no such line at all, which shows as report_line's fallback
    // text.
    EXPECT_EQ(report_line(run_kelmovix(estimate_at("0.25wl", "")).out, "Base loss"), "(no line Base loss)");
}

// The detuning network's loss: the rule's lossless one without options, a coil's with --coil-q, and
// the report says which.
TEST(MomAnswers, TheDetuningNetworkIsLosslessOrHasTheCoilsLoss)
{
    run_outcome lossless = run_kelmovix(estimate_at("0.25wl", "--radius 0.3 --json"));
    run_outcome coil = run_kelmovix(estimate_at("0.25wl", "--radius 0.3 --coil-q 200 --json"));
    ASSERT_EQ(lossless.status, 0) << lossless.err;
    ASSERT_EQ(coil.status, 0) << coil.err;
    nlohmann::json ideal = nlohmann::json::parse(lossless.out)["mom"];
    nlohmann::json lossy = nlohmann::json::parse(coil.out)["mom"];
    EXPECT_TRUE(ideal["coil_q"].is_null());
    EXPECT_EQ(ideal["detuned"]["loss_ohm"], 0.0);
    EXPECT_EQ(lossy["coil_q"], 200.0);
    // The loss in series is the size of the reactance over the Q. The absolute value keeps the
    // expected loss positive for a capacitive reactance too.
    double x = lossy["detuned"]["reactance_ohm"].get<double>();
    EXPECT_NEAR(lossy["detuned"]["loss_ohm"].get<double>(), std::fabs(x) / 200.0, 1e-6);
    // A network with loss detunes less well than the ideal one, so more field is left.
    EXPECT_GT(lossy["detuned"]["mv_m_at_1km"].get<double>(), ideal["detuned"]["mv_m_at_1km"].get<double>());
    // the grounded base has no coil
    EXPECT_EQ(lossy["grounded"]["mv_m_at_1km"], ideal["grounded"]["mv_m_at_1km"]);

    // The 2.64 ohm is the reactance of about 529 ohm at this height and radius divided by the Q of
    // 200.
    run_outcome text = run_kelmovix(estimate_at("0.25wl", "--radius 0.3 --coil-q 200"));
    EXPECT_TRUE(
        has(text.out, "  Detuning network   2.64 ohm in series with the reactance (a coil or capacitor\n"))
        << text.out;
    run_outcome plain = run_kelmovix(estimate_at("0.25wl", "--radius 0.3"));
    EXPECT_TRUE(has(plain.out, "  Detuning network   lossless, as 47 CFR 1.30002(c) models it\n"))
        << plain.out;
}

TEST(MomAnswers, FaceWidthsGiveTheRadiusOfTheirFacesPerimeter)
{
    // The radius is that of the circle whose circumference equals the faces' perimeter, faces
    // times width over 2 pi: 4 faces of 1.5 m give 6 / 6.2832 = 0.955 m. The first row names no
    // count and gets 3 faces.
    const struct {
        const char* options;
        double radius;
        const char* wire;
    } cases[] = {
        {"--face-width 1", 3.0 / (2.0 * std::numbers::pi), "0.477 m radius from 3 faces 1 m wide"},
        {"--face-width 1.5 --faces 4", 6.0 / (2.0 * std::numbers::pi),
            "0.955 m radius from 4 faces 1.5 m wide"},
        {"--face-width 0.6 --faces 3", 1.8 / (2.0 * std::numbers::pi),
            "0.286 m radius from 3 faces 0.6 m wide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        run_outcome json_run = run_kelmovix(estimate_at("0.3wl", std::string(c.options) + " --json"));
        ASSERT_EQ(json_run.status, 0) << json_run.err;
        nlohmann::json mom = nlohmann::json::parse(json_run.out)["mom"];
        EXPECT_DOUBLE_EQ(mom["radius_m"].get<double>(), c.radius);
        // the same wire as that radius typed
        char radius[64];
        // Seventeen significant digits bring a double back unchanged from text, so the typed run
        // has exactly the same radius and the grounded results can be compared for equality. Fewer
        // digits could make them differ in the last places.
        std::snprintf(radius, sizeof radius, "--radius %.17g --json", c.radius);
        nlohmann::json typed = nlohmann::json::parse(run_kelmovix(estimate_at("0.3wl", radius)).out)["mom"];
        EXPECT_EQ(mom["grounded"], typed["grounded"]);
        EXPECT_EQ(typed["radius_from"], "as given");
        run_outcome text = run_kelmovix(estimate_at("0.3wl", c.options));
        EXPECT_TRUE(has(report_line(text.out, "Wire"), c.wire)) << report_line(text.out, "Wire");
        std::istringstream lines(text.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << "fits an 80-column terminal: " << line;
    }
    // The structure has no face width here, so --faces counts the AM tower's faces: 4 of 2 m make
    // a perimeter of 8 m.
    run_outcome tower =
        run_kelmovix(estimate_at("0.3wl", "--am-tower 90 --am-face-width 2 --faces 4 --json"));
    ASSERT_EQ(tower.status, 0) << tower.err;
    nlohmann::json ripple = nlohmann::json::parse(tower.out)["mom"]["ripple"];
    EXPECT_DOUBLE_EQ(ripple["am_tower_radius_m"].get<double>(), 8.0 / (2.0 * std::numbers::pi));
    EXPECT_EQ(ripple["am_tower_radius_from"], "from 4 faces 2 m wide");

    // the AM tower and the structure each with its own count of faces
    run_outcome both = run_kelmovix(
        estimate_at("0.3wl", "--face-width 1 --faces 3 --am-tower 90 --am-face-width 2 --am-faces 4 --json"));
    // With --am-faces given, --faces goes back to the structure alone: 3 faces of 1 m for it and 4
    // of 2 m for the tower. Swapped counts would change both radii.
    ASSERT_EQ(both.status, 0) << both.err;
    nlohmann::json mom = nlohmann::json::parse(both.out)["mom"];
    EXPECT_EQ(mom["ripple"]["am_tower_radius_from"], "from 4 faces 2 m wide");
    EXPECT_DOUBLE_EQ(mom["radius_m"].get<double>(), 3.0 / (2.0 * std::numbers::pi));
}

TEST(MomAnswers, TheRippleBesideItsOwnCircleAndWithTheStructureDetuned)
{
    // a resonant structure 0.3 km from a quarter-wave tower
    std::string near =
        "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 0.3km --efficiency 0.5 "
        "--mom --am-tower 90";
    run_outcome json_run = run_kelmovix(near + " --json");
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    nlohmann::json ripple = nlohmann::json::parse(json_run.out)["mom"]["ripple"];
    // The worst departure in dB from the circle that the tower gives alone, not from the pattern's
    // own RMS circle.
    double worst = ripple["db"].get<double>();
    EXPECT_NEAR(worst, 2.10, 0.01);
    // the tower alone is a circle: the rise and the fall from it span what the pattern spans
    // about its own circle, and the worst of them is one of the two
    double spread = ripple["above_rms_db"].get<double>() + ripple["below_rms_db"].get<double>();
    // The span from highest to lowest in dB does not depend on the circle it is measured from. It
    // is the worst departure plus a smaller one on the other side, so with a worst of 2.10 dB it
    // lies between 2.10 and 4.20 dB.
    EXPECT_GT(spread, worst);
    EXPECT_LT(spread, 2.0 * worst);
    EXPECT_LT(ripple["detuned"]["db"].get<double>(), 0.05);

    run_outcome text = run_kelmovix(near);
    ASSERT_EQ(text.status, 0) << text.err;
    char pattern[96];
    // The expected line is built from the JSON run's numbers, so the report must round the same
    // values to two places and put the rise before the fall.
    std::snprintf(pattern, sizeof pattern, "+%.2f dB above, %.2f dB below its own RMS circle",
        ripple["above_rms_db"].get<double>(), ripple["below_rms_db"].get<double>());
    EXPECT_TRUE(has(report_line(text.out, "MoM pattern"), pattern)) << text.out;
    EXPECT_TRUE(has(report_line(text.out, "Detuned ripple"), "0.00 dB at most, the structure detuned"))
        << text.out;
}

TEST(MomAnswers, WireAndLossOptionsThatCannotBeUsedAreRefused)
{
    // The messages repeat the value as it was typed, "ten" included, and the counts of faces are
    // checked for the structure and for the AM tower separately.
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--face-width 1 --faces 5", "--faces 5 is not a lattice's count of faces: give 3 or 4"},
        {"--faces 4", "--faces needs --face-width or --am-face-width"},
        {"--am-tower 90 --am-faces 4", "--am-faces needs --am-face-width"},
        {"--am-tower 90 --am-face-width 2 --am-faces 6",
            "--am-faces 6 is not a lattice's count of faces: give 3 or 4"},
        {"--face-width -1", "--face-width -1 is not a positive number of metres"},
        {"--face-width 1 --radius 0.3", "--radius excludes --face-width"},
        {"--base-loss -1", "--base-loss -1 is not a resistance of 0 ohm or more"},
        {"--base-loss ten", "--base-loss ten is not a resistance of 0 ohm or more"},
        {"--coil-q 0", "--coil-q 0 is not a coil's Q: give a positive number, such as 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        run_outcome run = run_kelmovix(estimate_at("0.25wl", c.options));
        // A refused option ends the run with status 2 and nothing on standard output, so no
        // half-made report can be taken for a result.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(has(run.err, c.message)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(MomAnswers, BatchRowsTakeTheirOwnFaceWidths)
{
    // The CSV goes in on standard input. The plain row leaves both face cells empty, which must
    // mean the default wire and not an error, and the last row asks for 5 faces.
    run_outcome batch = run_kelmovix("batch --mom",
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,face_width,"
        "faces\n"
        "lattice,1000,km,1.0,0.3,wl,1,km,0.5,1.5,4\n"
        "plain,1000,km,1.0,0.3,wl,1,km,0.5,,\n"
        "bad faces,1000,km,1.0,0.3,wl,1,km,0.5,1.5,5\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err,
        "kelmovix: standard input:4: moment method: faces 5 is not a lattice's count of "
        "faces: give 3 or 4\n");
    std::istringstream in(batch.out);
    std::string header, lattice, plain, bad;
    std::getline(in, header);
    std::getline(in, lattice);
    std::getline(in, plain);
    std::getline(in, bad);
    // The reference comes from estimate at the same station as the rows: 1000 mV/m at 1 km, 1 MHz,
    // 0.3 wl high, 1 km away and an efficiency of 0.5. Changing a row means changing this too.
    auto grounded_of = [](const std::string& options) {
        return nlohmann::json::parse(
            run_kelmovix(estimate_at("0.3wl", options + " --json")).out)["mom"]["grounded"]["mv_m_at_1km"]
            .get<double>();
    };
    char lattice_cell[64], plain_cell[64];
    std::snprintf(lattice_cell, sizeof lattice_cell, ",%.17g,", grounded_of("--face-width 1.5 --faces 4"));
    std::snprintf(plain_cell, sizeof plain_cell, ",%.17g,", grounded_of(""));
    // Only the comma and the first seven characters of the number are compared: a field of
    // 64.90123 would be looked for as ",64.9012". The leading comma ties the match to the start of
    // a cell.
    EXPECT_TRUE(has(lattice, ",4,") && has(lattice, std::string(lattice_cell).substr(0, 8))) << lattice;
    EXPECT_TRUE(has(plain, std::string(plain_cell).substr(0, 8))) << plain;
    // The bad row keeps its place in the output and carries the cause itself.
    EXPECT_TRUE(has(bad, "faces 5 is not a lattice's count of faces")) << bad;
}

} // namespace

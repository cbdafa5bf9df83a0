/*
 * Checks the ripple a nearby structure puts on a tower's pattern, at two levels. Small hand-made
 * patterns go straight to ripple_compare, where the expected decibels can be worked out on paper;
 * the other tests call mom_ripple or mom_ripples, which model the wires and run nec2c. Those
 * results are held against physical trends, a deck pair built here, and each other. A failed run
 * reports through the result's error text, so several tests assert that it is empty before reading
 * the decibels.
 */
#include "mom/ripple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Only the radius is set, and the rest stays at the defaults; tests that need a base loss, a deck
// keeper or another program start from this and add it.
mom_options thin_structure()
{
    mom_options o;
    o.radius_m = 0.05;
    return o;
}

// A height of 0.25 wavelength and a radius of 0.5 m, which at the 1 MHz used here is about 75 m of
// tower.
const am_tower quarter_wave_tower = {0.25, 0.5};

// At 1 MHz a wavelength is about 300 m, so the three distances are roughly 1, 3.3 and 53
// wavelengths.
TEST(Ripple, NearbyResonantStructureBendsThePatternAndFadesWithDistance)
{
    ripple_result near = mom_ripple(1.0, 0.25, 0.3, 45.0, quarter_wave_tower, thin_structure());
    ripple_result mid = mom_ripple(1.0, 0.25, 1.0, 45.0, quarter_wave_tower, thin_structure());
    ripple_result far = mom_ripple(1.0, 0.25, 16.0, 45.0, quarter_wave_tower, thin_structure());
    // Joining the error texts lets one assertion cover the three runs and print whichever of them
    // failed.
    ASSERT_EQ(near.error + mid.error + far.error, "");
    EXPECT_GT(near.max_deviation_db, 1.0);
    EXPECT_LT(mid.max_deviation_db, near.max_deviation_db);
    EXPECT_LT(far.max_deviation_db, 0.1);
    EXPECT_GE(near.worst_azimuth_deg, 0.0);
    EXPECT_LT(near.worst_azimuth_deg, 360.0);
}

TEST(Ripple, ShortStructureHardlyMattersBesideAResonantOne)
{
    ripple_result short_one = mom_ripple(1.0, 0.05, 0.3, 0.0, quarter_wave_tower, thin_structure());
    ripple_result resonant = mom_ripple(1.0, 0.25, 0.3, 0.0, quarter_wave_tower, thin_structure());
    ASSERT_EQ(short_one.error + resonant.error, "");
    EXPECT_LT(short_one.max_deviation_db, 0.1 * resonant.max_deviation_db);
}

// The ripple is mirrored about the line from the tower to the structure: its worst azimuth, folded
// about that line.
double folded_offset(const ripple_result& r, double direction)
{
    // Adding 360 keeps the argument of fmod from going negative. A worst azimuth of 10 with the
    // structure at 30 gives 340, which folds to 20; its mirror image at 50 gives 20 directly, so
    // either lobe of the pair yields the same offset.
    double offset = std::fmod(r.worst_azimuth_deg - direction + 360.0, 360.0);
    return std::min(offset, 360.0 - offset);
}

// Near the tower the ripple has one worst pair of lobes; farther out many lobes come close to it.
TEST(Ripple, TurningTheStructureAroundTheTowerTurnsTheRippleWithIt)
{
    // The structure due north is the reference: its folded offset is the angle between structure
    // and worst lobe that the turned runs must repeat.
    ripple_result north = mom_ripple(1.0, 0.25, 0.1, 0.0, quarter_wave_tower, thin_structure());
    ASSERT_EQ(north.error, "");
    for (double direction : {30.0, 90.0, 200.0}) {
        SCOPED_TRACE(direction);
        ripple_result turned = mom_ripple(1.0, 0.25, 0.1, direction, quarter_wave_tower, thin_structure());
        ASSERT_EQ(turned.error, "");
        EXPECT_NEAR(turned.max_deviation_db, north.max_deviation_db, 0.01);
        EXPECT_NEAR(folded_offset(turned, direction), folded_offset(north, 0.0), 1.0);
    }
}

// Builds a horizontal pattern from magnitudes alone, one field every 90 degrees of phi from 0.
// Power is given separately because ripple_compare needs it to bring two patterns to the same
// footing.
nec_output pattern_of(std::vector<double> fields, double power_w)
{
    nec_output out{};
    // Phi runs counterclockwise from east and azimuth clockwise from north, so index 1 (phi 90) is
    // azimuth 0 and index 3 (phi 270) is azimuth 180.
    for (size_t i = 0; i < fields.size(); i++)
        out.pattern.push_back({90.0, 90.0 * i, fields[i]});
    out.has_input = true;
    out.input_power_w = power_w;
    return out;
}

TEST(Ripple, PatternsAreComparedAtTheSameInputPower)
{
    // twice the field for four times the power is the same pattern
    ripple_result same = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({2, 2, 2, 2}, 4.0));
    // Field goes with the square root of power: 2 / sqrt(4) is 1, the same as 1 / sqrt(1), so the
    // difference is 0 dB.
    EXPECT_NEAR(same.max_deviation_db, 0.0, 1e-12);
    // phi 90 is compass azimuth 0; a dip there is a deviation whichever way it goes
    ripple_result dip = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({1, 0.5, 1, 1}, 1.0));
    // Halving the field is a change of -6.02 dB, and the deviation is reported as its size, +6.02.
    EXPECT_NEAR(dip.max_deviation_db, 20.0 * std::log10(2.0), 1e-12);
    EXPECT_EQ(dip.worst_azimuth_deg, 0.0);
    ripple_result rise = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({1, 1, 1, 2}, 1.0));
    EXPECT_EQ(rise.worst_azimuth_deg, 180.0);
}

// These two figures need only the second pattern. The power of 4 W given to the uneven one must
// leave them alone, since it scales the fields and their RMS alike.
TEST(Ripple, PatternsAreAlsoMeasuredAgainstTheirOwnRmsCircle)
{
    // fields 1, 1, 1, 2: an RMS of sqrt(7 / 4), 2 rising 3.59 dB above it and 1 falling 2.43 dB below
    ripple_result bump = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({1, 1, 1, 2}, 4.0));
    EXPECT_NEAR(bump.above_rms_db, 20.0 * std::log10(2.0 / std::sqrt(7.0 / 4.0)), 1e-12);
    EXPECT_NEAR(bump.below_rms_db, 20.0 * std::log10(std::sqrt(7.0 / 4.0)), 1e-12);
    ripple_result even = ripple_compare(pattern_of({1, 1, 1, 1}, 1.0), pattern_of({3, 3, 3, 3}, 1.0));
    EXPECT_EQ(even.above_rms_db, 0.0);
    EXPECT_EQ(even.below_rms_db, 0.0);
    EXPECT_TRUE(std::isinf(ripple_compare(pattern_of({1, 1}, 1.0), pattern_of({1, 0}, 1.0)).below_rms_db));
}

TEST(Ripple, TheSpreadAboutTheRmsCircleIsTheSpreadAboutTheTowerAlone)
{
    // the tower alone is a circle, so the highest rise over it and the deepest fall below it span
    // the same decibels as the pattern about its own circle, whatever the level of either
    mom_options options = thin_structure();
    nec_deck alone = structure_deck(
        structure_wire_at(0.25, 1.0, 0.5, structure_base::grounded, 0.0), 1.0, nec_excitation::base_voltage);
    // Set before the deck is copied, so both runs list the same 360 azimuths and can be compared
    // index by index.
    alone.pattern = nec_azimuths(360);
    nec_deck beside = alone;
    // 300 m along y is due north, matching the 0.3 km and direction 0 handed to mom_ripple further
    // down.
    beside.wires.push_back(
        structure_wire_at(0.25, 1.0, 0.05, structure_base::grounded, 0.0, 0.0, 300.0).wire);
    nec_output without = nec_run(alone, "alone", {});
    nec_output with = nec_run(beside, "beside", {});
    ASSERT_EQ(without.error + with.error, "");
    double rise = 0.0, fall = 0.0;
    for (size_t i = 0; i < with.pattern.size(); i++) {
        // Each field is divided by the root of its own run's input power, because the structure
        // changes the power the tower draws at the same base voltage.
        double change = 20.0 * std::log10(std::abs(with.pattern[i].e_theta) / std::sqrt(with.input_power_w)) -
            20.0 * std::log10(std::abs(without.pattern[i].e_theta) / std::sqrt(without.input_power_w));
        // Rise and fall are both kept as positive sizes starting from 0.
        rise = std::max(rise, change);
        fall = std::max(fall, -change);
    }
    ripple_result r = mom_ripple(1.0, 0.25, 0.3, 0.0, quarter_wave_tower, options);
    ASSERT_EQ(r.error, "");
    // The level of the reference circle cancels in the sum. If the pattern reaches 2 dB above and
    // 3 dB below its own circle, and that circle lies 0.5 dB above the tower alone, rise and fall
    // are both 2.5 dB, and either pair adds up to 5.
    EXPECT_NEAR(r.above_rms_db + r.below_rms_db, rise + fall, 0.002);
    EXPECT_NEAR(r.max_deviation_db, std::max(rise, fall), 0.002);
    EXPECT_GT(r.above_rms_db, 1.0);
    EXPECT_GT(r.below_rms_db, 1.0);
}

// The reactance comes from mom_cross_check for the same height, frequency and structure options,
// then goes into mom_ripple as the base load. At least 95% of the grounded ripple, in decibels,
// has to disappear.
TEST(Ripple, ADetunedStructureLeavesAlmostNoRipple)
{
    mom_options options = thin_structure();
    for (double ant_wl : {0.25, 0.40}) {
        SCOPED_TRACE(ant_wl);
        mom_result detuned = mom_cross_check({1000.0, 1.0, ant_wl, 0.3, 1.0}, options);
        ASSERT_EQ(detuned.error, "");
        ripple_result grounded = mom_ripple(1.0, ant_wl, 0.3, 45.0, quarter_wave_tower, options);
        ripple_result residual =
            mom_ripple(1.0, ant_wl, 0.3, 45.0, quarter_wave_tower, options, detuned.detuned.reactance_ohms);
        ASSERT_EQ(grounded.error + residual.error, "");
        EXPECT_LT(residual.max_deviation_db, 0.05 * grounded.max_deviation_db);
    }
}

TEST(Ripple, TheDetunedStructureIsKeptWithItsBaseLoad)
{
    // The process number keeps test processes running at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("kelmovix-ripple-" + std::to_string(getpid()));
    fs::create_directories(dir);
    mom_options options = thin_structure();
    options.base_loss_ohms = 2.5;
    std::string refused;
    options.nec.keep_deck = deck_keeper_open(dir.string(), refused);
    ASSERT_EQ(refused, "");
    ASSERT_EQ(mom_ripple(1.0, 0.25, 0.3, 0.0, quarter_wave_tower, options, 529.0).error, "");
    ASSERT_EQ(mom_ripple(1.0, 0.25, 0.3, 0.0, quarter_wave_tower, options).error, "");
    std::ifstream detuned(dir / "structure-tower-detuned.nec"),
        grounded(dir / "structure-tower-structure.nec");
    std::stringstream detuned_text, grounded_text;
    detuned_text << detuned.rdbuf();
    grounded_text << grounded.rdbuf();
    // The card loads segment 1 of wire 2, the structure's base, with 2.5 ohms of loss in series
    // with 529 ohms of reactance. The newlines on both sides make the whole card match, so 529
    // cannot pass as the start of a longer number.
    EXPECT_NE(detuned_text.str().find("\nLD 4 2 1 1 2.5 529\n"), std::string::npos) << detuned_text.str();
    // Without a detuning reactance the loss must still be there, with a reactance of 0.
    EXPECT_NE(grounded_text.str().find("\nLD 4 2 1 1 2.5 0\n"), std::string::npos) << grounded_text.str();
    fs::remove_all(dir);
}

// Exact equality is intended: joining the runs may not alter even the last digit of a figure.
void expect_same(const ripple_result& joined, const ripple_result& apart)
{
    EXPECT_EQ(joined.error, apart.error);
    EXPECT_EQ(joined.max_deviation_db, apart.max_deviation_db);
    EXPECT_EQ(joined.worst_azimuth_deg, apart.worst_azimuth_deg);
    EXPECT_EQ(joined.above_rms_db, apart.above_rms_db);
    EXPECT_EQ(joined.below_rms_db, apart.below_rms_db);
}

// Covers the two ways of asking for the same pair, one mom_ripples call against two mom_ripple
// calls, with an inductive, an open and a capacitive base.
TEST(Ripple, OneProcessGivesTheFiguresOfTheRunsApart)
{
    const struct {
        const char* label;
        double ant_wl, dist, direction, loss, detuning;
    } cases[] = {
        {"resonant, near", 0.25, 0.3, 45.0, 0.0, 803.0},
        {"with a base loss", 0.25, 0.3, 45.0, 10.0, 803.0},
        {"tall, an open base", 0.5, 1.0, 200.0, 0.0, std::numeric_limits<double>::infinity()},
        {"short, a capacitor", 0.1, 0.5, 0.0, 0.0, -300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        mom_options options = thin_structure();
        options.base_loss_ohms = c.loss;
        ripple_pair joined =
            mom_ripples(1.0, c.ant_wl, c.dist, c.direction, quarter_wave_tower, options, c.detuning);
        expect_same(
            joined.grounded, mom_ripple(1.0, c.ant_wl, c.dist, c.direction, quarter_wave_tower, options));
        ASSERT_TRUE(joined.detuned.has_value());
        expect_same(*joined.detuned,
            mom_ripple(1.0, c.ant_wl, c.dist, c.direction, quarter_wave_tower, options, c.detuning));
    }
    // With no reactance given, the detuned half must stay empty rather than hold a zero result.
    ripple_pair alone = mom_ripples(1.0, 0.25, 0.3, 45.0, quarter_wave_tower, thin_structure(), std::nullopt);
    EXPECT_FALSE(alone.detuned.has_value());
    expect_same(alone.grounded, mom_ripple(1.0, 0.25, 0.3, 45.0, quarter_wave_tower, thin_structure()));
}

TEST(Ripple, AFailedDetunedRunLeavesTheGroundedRipple)
{
    fs::path dir = fs::temp_directory_path() / ("kelmovix-ripple-spoilt-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // nec2c with the detuned structure's wire given no segments, which nec2c refuses
    fs::path program = dir / "spoiling-nec2c";
    // The second argument is the input deck and the fourth the output. The sed range starts at the
    // detuned deck's comment and ends at its wire 2 card, so the grounded structure's identical
    // wire keeps its 40 segments. The edit goes to a copy, and exec passes on nec2c's own exit
    // status.
    std::ofstream(program)
        << "#!/bin/sh\nsed '/detuned at its base/,/^GW 2/ s/^GW 2 40/GW 2 0/' \"$2\" > \"$2.x\"\n"
           "exec nec2c -i \"$2.x\" -o \"$4\"\n";
    fs::permissions(program, fs::perms::owner_all);
    mom_options spoiling = thin_structure();
    spoiling.nec.program = program.string();
    ripple_pair pair = mom_ripples(1.0, 0.25, 0.3, 45.0, quarter_wave_tower, spoiling, 803.0);
    expect_same(pair.grounded, mom_ripple(1.0, 0.25, 0.3, 45.0, quarter_wave_tower, thin_structure()));
    ASSERT_TRUE(pair.detuned.has_value());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // error begins with the name of the failed run.
    EXPECT_EQ(pair.detuned->error.rfind("tower-detuned run: ", 0), 0u) << pair.detuned->error;
    fs::remove_all(dir);
}

// The same 0.05 wavelength and 1 m radius are given first to the tower and then to the structure,
// so the message has to tell which of the two was refused.
TEST(Ripple, RefusedWiresAreNamed)
{
    // 14.985 m of wire takes only 7 segments of 2 radii of 1 m
    ripple_result tower = mom_ripple(1.0, 0.25, 0.5, 0.0, {0.05, 1.0}, thin_structure());
    EXPECT_NE(tower.error.find("AM tower refused"), std::string::npos) << tower.error;
    mom_options thick;
    thick.radius_m = 1.0;
    ripple_result structure = mom_ripple(1.0, 0.05, 0.5, 0.0, quarter_wave_tower, thick);
    EXPECT_NE(structure.error.find("structure refused"), std::string::npos) << structure.error;
}

} // namespace

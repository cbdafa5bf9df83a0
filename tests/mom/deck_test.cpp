/*
 * Compares the text of nec2c input decks, card by card or whole, with text written out by hand;
 * nec2c itself is not run. Structures go through structure_wire_at, which picks the height in
 * metres and the segment count or gives a refusal, then structure_deck and nec_deck_text. A
 * refusal must be empty before the wire is used, so those tests check it first. Other decks are
 * filled in directly to reach cards a single structure does not use, and the array test goes from
 * towers through array_geometry_of to array_deck_text.
 */
#include "mom/array_deck.h"
#include "mom/deck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds the first line made of `card` alone or of `card` and fields, without its newline, or "" if
// there is none. The space or newline after the name keeps a longer word from matching. Since a
// newline must come before it, the very first line of the text is never found.
std::string line_of(const std::string& text, const std::string& card)
{
    size_t at = text.find("\n" + card + " ");
    if (at == std::string::npos)
        at = text.find("\n" + card + "\n");
    if (at == std::string::npos)
        return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(StructureDeck, GroundedWireInTheGrazingWaveIsTheWholeDeck)
{
    // The height follows from 0.25 wavelengths of 299.7 m at 1 MHz: 74.925 m.
    structure_wire w = structure_wire_at(0.25, 1.0, 0.05, structure_base::grounded, 1.0);
    ASSERT_EQ(w.refusal, "");
    EXPECT_EQ(nec_deck_text(structure_deck(w, 1.0, nec_excitation::plane_wave)),
        "CM KELMOVIX structure: wire from z=0 to 74.925 m, radius 0.05 m\n"
        "CM perfect ground, grazing plane wave, E vertical\n"
        "CE\n"
        "GW 1 40 0 0 0 0 0 74.925 0.05\n"
        "GE 1\n"
        "GN 1\n"
        "FR 0 1 0 0 1 0\n"
        "EX 1 1 1 0 90 0 0\n"
        "RP 0 1 1 1000 90 0 0 0 1000\n"
        "EN\n");
}

// One structure and the cards expected of it. `extended_kernel` stands for a bare EK line, and
// `gw` carries the height, base gap and segment count together.
struct deck_case {
    const char* label;
    double ant_wl, freq, radius;
    structure_base base;
    nec_excitation excitation;
    const char* gw;
    bool extended_kernel;
    const char* ex;
};

// Worked numbers: 14.985 m in 40 segments gives 0.375 m each, under 8 radii of 0.1 m (0.8 m) but
// over 8 of 0.04 m (0.32 m). At a radius of 0.5 m a segment must be at least 1 m, so 17.63 m holds
// 17, and 16 once the 1 m gap is taken off. The 8.81 m wire holds 8 before its gap and 7 after,
// and is still accepted. Three wavelengths at 20 segments each give 60.
const deck_case deck_cases[] = {
    {"quarter wave grounded", 0.25, 1.0, 0.05, structure_base::grounded, nec_excitation::plane_wave,
        "GW 1 40 0 0 0 0 0 74.925 0.05", false, "EX 1 1 1 0 90 0 0"},
    {"insulated starts at the gap, top kept", 0.25, 1.0, 0.05, structure_base::insulated,
        nec_excitation::plane_wave, "GW 1 40 0 0 1 0 0 74.925 0.05", false, "EX 1 1 1 0 90 0 0"},
    {"driven at its base", 0.25, 1.0, 0.05, structure_base::grounded, nec_excitation::base_voltage,
        "GW 1 40 0 0 0 0 0 74.925 0.05", false, "EX 0 1 1 0 1 0"},
    {"tallest at the lowest frequency", 0.625, 0.54, 0.5, structure_base::grounded,
        nec_excitation::plane_wave, "GW 1 40 0 0 0 0 0 346.875 0.5", false, "EX 1 1 1 0 90 0 0"},
    {"segments under 8 radii take the extended kernel", 0.05, 1.0, 0.1, structure_base::grounded,
        nec_excitation::plane_wave, "GW 1 40 0 0 0 0 0 14.985 0.1", true, "EX 1 1 1 0 90 0 0"},
    {"segments just over 8 radii keep the thin kernel", 0.05, 1.0, 0.04, structure_base::grounded,
        nec_excitation::plane_wave, "GW 1 40 0 0 0 0 0 14.985 0.04", false, "EX 1 1 1 0 90 0 0"},
    {"a wire too thick for 40 takes as many as fit at 2 radii", 0.10, 1.7, 0.5, structure_base::grounded,
        nec_excitation::plane_wave, "GW 1 17 0 0 0 0 0 17.6294118 0.5", true, "EX 1 1 1 0 90 0 0"},
    {"the least that fit is still modelled", 0.05, 1.0, 0.93, structure_base::grounded,
        nec_excitation::base_voltage, "GW 1 8 0 0 0 0 0 14.985 0.93", true, "EX 0 1 1 0 1 0"},
    {"the insulated wire counts its segments on its own length", 0.10, 1.7, 0.5, structure_base::insulated,
        nec_excitation::plane_wave, "GW 1 16 0 0 1 0 0 17.6294118 0.5", true, "EX 1 1 1 0 90 0 0"},
    {"the insulated wire loses what its gap takes below the least", 0.05, 1.7, 0.5, structure_base::insulated,
        nec_excitation::plane_wave, "GW 1 7 0 0 1 0 0 8.81470588 0.5", true, "EX 1 1 1 0 90 0 0"},
    {"a long wire gets a segment per twentieth wavelength", 3.0, 1.0, 0.05, structure_base::grounded,
        nec_excitation::plane_wave, "GW 1 60 0 0 0 0 0 899.1 0.05", false, "EX 1 1 1 0 90 0 0"},
};

TEST(StructureDeck, CardsFollowHeightFrequencyRadiusBaseAndKernel)
{
    for (const deck_case& c : deck_cases) {
        SCOPED_TRACE(c.label);
        structure_wire w = structure_wire_at(c.ant_wl, c.freq, c.radius, c.base, 1.0);
        ASSERT_EQ(w.refusal, "");
        std::string text = nec_deck_text(structure_deck(w, c.freq, c.excitation));
        EXPECT_EQ(line_of(text, "GW"), c.gw);
        EXPECT_NE(text.find(c.excitation == nec_excitation::plane_wave ? "grazing plane wave"
                                                                       : "driven at its base"),
            std::string::npos);
        // A missing card comes back as "", so this also proves that no EK is written for the thin
        // kernel.
        EXPECT_EQ(line_of(text, "EK"), c.extended_kernel ? "EK" : "");
        EXPECT_EQ(line_of(text, "EX"), c.ex);
        EXPECT_EQ(line_of(text, "GE"), "GE 1");
        EXPECT_EQ(line_of(text, "GN"), "GN 1");
        EXPECT_EQ(line_of(text, "RP"), "RP 0 1 1 1000 90 0 0 0 1000");
        // nec2c aborts on a card line much longer than 80 characters
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_LE(end - at, 80u) << text.substr(at, end - at);
    }
}

TEST(StructureDeck, TheHeightIsTheChartsMetresNotNecsWavelength)
{
    // 75 m typed becomes 75 / 299.7 wavelengths; the deck must give the 75 m back
    structure_wire typed = structure_wire_at(75.0 / 299.7, 1.0, 0.5, structure_base::grounded, 1.0);
    // EXPECT_EQ on doubles is exact: a height one rounding step away from 75 fails here, even if
    // the deck would print it as 75.
    EXPECT_EQ(typed.wire.to.z, 75.0);
    std::string text = nec_deck_text(structure_deck(typed, 1.0, nec_excitation::plane_wave));
    EXPECT_EQ(line_of(text, "GW"), "GW 1 40 0 0 0 0 0 75 0.5");
    EXPECT_NE(text.find("wire from z=0 to 75 m"), std::string::npos) << text;
}

TEST(StructureDeck, WiresTooThickForTheLeastSegmentsAreRefusedWithARadiusThatFits)
{
    // 14.985 m holds 7 segments of 2 radii of 1 m; 8 need a radius of at most 14.985 / 16 = 0.93656 m
    structure_wire thick = structure_wire_at(0.05, 1.0, 1.0, structure_base::grounded, 1.0);
    // The suggested radius is cut down, not rounded to nearest: 0.937 m would need 16 x 0.937 =
    // 14.992 m, more than the wire has, and would be refused in turn.
    EXPECT_EQ(thick.refusal,
        "14.985 m of wire takes at most 7 segments no shorter than 2 radii of 1 m, fewer than the 8 the "
        "model needs; give a radius of at most 0.936 m");
    // the radius it names is accepted, however close to the limit
    structure_wire named = structure_wire_at(0.05, 1.0, 0.936, structure_base::grounded, 1.0);
    EXPECT_EQ(named.refusal, "");
    // Eight segments of 2 x 0.936 m take 14.976 m of the 14.985 m.
    EXPECT_EQ(named.wire.segments, 8);

    // The top, 0.05 x 299.7 / 1.7 = 8.81 m, lies below the 10 m gap, so no wire is left at all.
    structure_wire sunk = structure_wire_at(0.05, 1.7, 0.01, structure_base::insulated, 10.0);
    EXPECT_EQ(
        sunk.refusal, "the structure (8.81470588 m) leaves no segment of 2 radii above its base gap of 10 m");
    // Here 0.81 m is left above the gap, but one segment of 2 radii needs 1 m.
    structure_wire filled = structure_wire_at(0.05, 1.7, 0.5, structure_base::insulated, 8.0);
    EXPECT_NE(filled.refusal.find("leaves no segment"), std::string::npos) << filled.refusal;
}

TEST(StructureDeck, LoadsAndSeveralWiresAndAzimuthsGetTheirCards)
{
    nec_deck deck{};
    deck.comment = {"two wires"};
    // The tag on each GW card is the wire's place in this list, counted from 1; loads and sources
    // refer to it.
    deck.wires = {nec_vertical(0, 0, 0, 75, 0.5, 40), nec_vertical(100, -50, 0, 30, 0.1, 40)};
    deck.freq_mhz = 1.0;
    deck.sources = {{nec_excitation::base_voltage, {}}};
    // The first load names no tag and lands on wire 1. Its segment is printed twice, as the first
    // and last of a range, and the part not given is printed as 0.
    deck.loads = {{.segment = 1, .reactance = -25.5}, {.tag = 2, .segment = 3, .resistance = 10.0}};
    deck.pattern = nec_azimuths(360);
    std::string text = nec_deck_text(deck);
    EXPECT_NE(text.find("\nGW 1 40 0 0 0 0 0 75 0.5\nGW 2 40 100 -50 0 100 -50 30 0.1\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nLD 4 1 1 1 0 -25.5\nLD 4 2 3 3 10 0\n"), std::string::npos) << text;
    EXPECT_EQ(line_of(text, "RP"), "RP 0 1 360 1000 90 0 0 1 1000");
    // program cards after the ground, the loads before the frequency
    EXPECT_LT(text.find("GN 1"), text.find("LD "));
    EXPECT_LT(text.find("LD "), text.find("FR "));
}

// The array's deck comes from the same writer as the structure's: a source at each tower's base, each
// with the pattern clockwise from north. A quarter-wave tower is as tall as a quarter-wave spacing is
// long: both are electrical degrees of the true wavelength.
TEST(ArrayDeck, TwoTowersAreTheWholeDeck)
{
    // Height and spacing are both 90 degrees, a quarter of 299.792458 m: 74.9481145 m, not the
    // 74.925 m of the structure tests. North is the y axis, so the pattern starts at phi 90 and
    // steps by -90 to turn clockwise. Ratio and phase appear only in the comment cards; each tower
    // is driven with the same 1 V in turn.
    std::vector<array_tower> towers = {{"1", {1.0, 0.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5},
        {"2", {0.5, 90.0, 90.0, 0.0, array_ref::origin}, 90.0, 0.5}};
    EXPECT_EQ(array_deck_text(array_geometry_of(towers, {}, 1.0, 90.0)),
        "CM KELMOVIX directional array over a perfect ground, driven at the tower bases\n"
        "CM tower 1: ratio 1, phase 0 deg, height 90 deg\n"
        "CM tower 2: ratio 0.5, phase 90 deg, height 90 deg\n"
        "CE\n"
        "GW 1 40 0 0 0 0 0 74.9481145 0.5\n"
        "GW 2 40 0 74.9481145 0 0 74.9481145 74.9481145 0.5\n"
        "GE 1\n"
        "GN 1\n"
        "EK\n"
        "FR 0 1 0 0 1 0\n"
        "EX 0 1 1 0 1 0\n"
        "RP 0 1 4 1000 90 90 0 -90 1000\n"
        "EX 0 2 1 0 1 0\n"
        "RP 0 1 4 1000 90 90 0 -90 1000\n"
        "EN\n");
}

// A wire off the vertical, a source and the printed current on a segment other than the first, and a
// pattern above the ground each reach their card.
TEST(StructureDeck, AnyWirePortAndElevationGetTheirCards)
{
    nec_deck deck{};
    // The second wire is a level one of 1.3 m at the top of the first, with a single segment. With
    // no comment lines set, the deck opens directly with CE.
    deck.wires = {nec_vertical(0, 0, 0, 60, 0.3, 20), {{0, 0, 60}, {1.3, 0, 60}, 0.01, 1}};
    deck.freq_mhz = 1.0;
    deck.currents = nec_currents::base;
    deck.printed = {2, 1};
    deck.sources = {{nec_excitation::plane_wave, {}}, {nec_excitation::base_voltage, {2, 1}}};
    // Four elevations, theta 90, 75, 60 and 45, at two azimuths, phi 0 and 180. The same RP card
    // has to follow each EX, or that source would have no pattern of its own.
    deck.pattern = {
        .thetas = 4, .theta_deg = 90.0, .theta_step_deg = -15.0, .phis = 2, .phi_step_deg = 180.0};
    EXPECT_EQ(nec_deck_text(deck),
        "CE\n"
        "GW 1 20 0 0 0 0 0 60 0.3\n"
        "GW 2 1 0 0 60 1.3 0 60 0.01\n"
        "GE 1\n"
        "GN 1\n"
        "PT 0 2 1 1\n"
        "FR 0 1 0 0 1 0\n"
        "EX 1 1 1 0 90 0 0\n"
        "RP 0 4 2 1000 90 0 -15 180 1000\n"
        "EX 0 2 1 0 1 0\n"
        "RP 0 4 2 1000 90 0 -15 180 1000\n"
        "EN\n");
    // 4 x 2 points for one pattern; the two sources do not double the count.
    EXPECT_EQ(nec_pattern_points(deck), 8);
}

} // namespace

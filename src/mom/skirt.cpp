/*
 * Turns a skirt's geometry into the wires and the input deck of a nec2c model. skirt_model_at
 * starts from the grounded tower's own wire, refuses a geometry that cannot be modelled, picks one
 * target segment length for the whole, then lays tower, skirt wires with their bonds, ring and
 * lead. The lead comes last because the length of the list is then its tag, which the port needs.
 * skirt_deck puts two sources on those wires, so it is meant for a model whose refusal is empty.
 */
#include "mom/skirt.h"

#include "station/units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Segments no longer than `segment_m` on a wire of `length_m`, one at least.
int segments_of(double length_m, double segment_m)
{
    // Rounding up keeps the segments at or under the target: 10 m at 0.7 m gives 15 of about 0.667
    // m.
    return std::max(1, static_cast<int>(std::ceil(length_m / segment_m)));
}

std::string metres(double v)
{
    return nec_number(v) + " m";
}

// Why the skirt cannot stand on the tower as given; empty when it can.
std::string skirt_refusal(double tower_m, double tower_radius_m, const skirt_geometry& s)
{
    if (!skirt_wires_allowed(s.wires))
        return "a skirt has 3 or 4 wires, or 1 detuning wire, not " + std::to_string(s.wires);
    double least_offset = skirt_least_offset_radii * tower_radius_m;
    // Written as a negated >= so that a NaN is refused too, as in the tests below. A tower of
    // radius 0.3 m needs an offset of 0.9 m.
    if (!(s.offset_m >= least_offset))
        return "the skirt's offset of " + metres(s.offset_m) + " stands within " +
            nec_number(skirt_least_offset_radii) + " radii of the tower's axis (radius " +
            metres(tower_radius_m) + "): give at least " + metres(least_offset);
    double least_lead = min_segment_radii * skirt_wire_radius_m;
    if (!(s.bottom_m >= least_lead))
        return "the skirt's ring at " + metres(s.bottom_m) + " leaves its lead to the ground shorter than " +
            metres(least_lead) + " (2 radii of the skirt's wire)";
    // The relative slack of 1e-9 lets a bond given at the top pass when rounding puts it a hair
    // above.
    if (!(s.top_m <= tower_m * (1.0 + 1e-9)))
        return "the skirt's bond at " + metres(s.top_m) + " is above the tower's top at " + metres(tower_m);
    if (!(s.top_m - s.bottom_m >= least_lead))
        return "the skirt's bond at " + metres(s.top_m) + " is not above its ring at " + metres(s.bottom_m);
    return "";
}

} // namespace

bool skirt_wires_allowed(int wires)
{
    // Two is left out: the ring loop in skirt_model_at would lay two wires on one line, straight
    // through the tower.
    return wires == 1 || wires == 3 || wires == 4;
}

skirt_model skirt_model_at(double tower_wl, double freq_mhz, double tower_radius_m, const skirt_geometry& s)
{
    skirt_model m{};
    structure_wire tower =
        structure_wire_at(tower_wl, freq_mhz, tower_radius_m, structure_base::grounded, 0.0);
    if (!tower.refusal.empty()) {
        m.refusal = tower.refusal;
        return m;
    }
    double height = tower.wire.to.z;
    m.refusal = skirt_refusal(height, tower_radius_m, s);
    if (!m.refusal.empty())
        return m;
    // No segment much longer than the gap between the skirt and the tower's surface: at the
    // tower's own 40 the reactance is a quarter off the converged one.
    double wanted = std::min(height / tower.wire.segments, s.offset_m - tower_radius_m);
    // Never fewer segments than the tower's own. A 60 m tower in 40 segments has 1.5 m each; with
    // a gap of 0.7 m that becomes ceil(60 / 0.7) = 86.
    int all = std::max(tower.wire.segments, static_cast<int>(std::ceil(height / wanted)));
    double least = min_segment_radii * tower_radius_m;
    // A narrow gap can ask for segments too short for the tower's radius, so the count is lowered
    // until they are long enough, but not below the tower's own.
    while (all > tower.wire.segments && height / all < least)
        all--;
    double segment = height / all;
    // a bond given at the top as the report states it is at the top, whatever the rounding
    double above = height - s.top_m > 1e-9 * height ? height - s.top_m : 0.0;
    // The bond falls on a segment end, so the two parts get whole counts that sum to `all`, one
    // each at least: with 86 segments on 60 m and a bond at 40 m, 57.3 rounds to 57 below and 29
    // above.
    int below_bond =
        above > 0.0 ? std::clamp(static_cast<int>(std::lround(s.top_m / segment)), 1, all - 1) : all;
    // Rounding makes the two parts' segments differ from `segment`, so each part is held to the
    // least length again.
    if (s.top_m / below_bond < least || (above > 0.0 && above / (all - below_bond) < least)) {
        m.refusal = "the skirt's bond at " + metres(s.top_m) +
            " leaves a segment of the tower shorter than " + metres(least) +
            " (2 of its radii); move the bond or put it at the top";
        return m;
    }
    // the tower in two wires that meet at the bond, so that the bond joins the ends of segments
    m.wires.push_back(nec_vertical(0, 0, 0, s.top_m, tower_radius_m, below_bond));
    // With nothing above the bond the tower is one wire ending at top_m, not at `height`, so the
    // bonds still start exactly at its end.
    if (above > 0.0)
        m.wires.push_back(nec_vertical(0, 0, s.top_m, height, tower_radius_m, all - below_bond));
    std::vector<nec_point> feet;
    for (int i = 0; i < s.wires; i++) {
        double angle = 2.0 * std::numbers::pi * i / s.wires;
        double x = s.offset_m * std::cos(angle), y = s.offset_m * std::sin(angle);
        m.wires.push_back(nec_vertical(
            x, y, s.bottom_m, s.top_m, skirt_wire_radius_m, segments_of(s.top_m - s.bottom_m, segment)));
        // The bond: a level wire from the tower's axis out to the skirt wire's top.
        m.wires.push_back(
            {{0, 0, s.top_m}, {x, y, s.top_m}, skirt_wire_radius_m, segments_of(s.offset_m, segment)});
        feet.push_back({x, y, s.bottom_m});
    }
    if (s.wires > 1) {
        // The chord between neighbouring wires: at 1 m off the axis, 1.73 m for three wires and
        // 1.41 m for four. A single wire has no ring.
        double side = 2.0 * s.offset_m * std::sin(std::numbers::pi / s.wires);
        for (int i = 0; i < s.wires; i++)
            m.wires.push_back(
                {feet[i], feet[(i + 1) % s.wires], skirt_wire_radius_m, segments_of(side, segment)});
    }
    // Drawn from the ground up, so that its segment 1 is the one at the ground, where the port is.
    m.wires.push_back(
        {{feet[0].x, feet[0].y, 0.0}, feet[0], skirt_wire_radius_m, segments_of(s.bottom_m, segment)});
    m.port = {static_cast<int>(m.wires.size()), 1};
    int segments = 0;
    for (const nec_wire& w : m.wires)
        segments += w.segments;
    // Here the wires are already filled in, so a caller must go by `refusal` and not by an empty
    // list.
    if (segments > skirt_most_segments)
        m.refusal = "the tower and its skirt take " + std::to_string(segments) + " segments of " +
            metres(segment) + ", more than the " + std::to_string(skirt_most_segments) +
            " one nec2c run takes in its time; give a larger offset";
    return m;
}

nec_deck skirt_deck(const skirt_model& m, const skirt_geometry& s, double freq_mhz)
{
    nec_deck deck{};
    deck.comment = {"KELMOVIX skirt: " + std::to_string(s.wires) + " wire(s) " + metres(s.offset_m) +
            " off the axis, ring " + metres(s.bottom_m) + ", bond " + metres(s.top_m),
        "perfect ground, grazing plane wave, then 1 V in the ring's lead (tag " + std::to_string(m.port.tag) +
            ")"};
    deck.wires = m.wires;
    deck.extended_kernel = false;
    deck.currents = nec_currents::base;
    deck.printed = m.port;
    deck.freq_mhz = freq_mhz;
    // ports_of in skirt_check.cpp reads the runs in this order, the wave first and the driven run
    // second, and expects the single azimuth asked for below.
    deck.sources = {{nec_excitation::plane_wave, {}}, {nec_excitation::base_voltage, m.port}};
    deck.pattern = nec_azimuths(1);
    return deck;
}

/*
 * Turns vertical wires over a perfect ground into the text of a NEC-2 input deck.
 * structure_wire_at settles a wire's ends and segment count or gives a refusal, structure_deck
 * puts that wire with one source and a one-point pattern, and nec_cards lists the result as cards.
 * nec_deck_text and nec_joined_text add the closing EN and print the cards one a line. The refusal
 * has to be looked at before a deck is built, since a refused wire is left all zeros.
 */
#include "mom/deck.h"

#include "station/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// `v` cut to three significant figures, never rounded up: a limit given back must itself pass.
double three_figures_down(double v)
{
    // The scale is the value of the third significant digit: 0.4375 gives 0.001, and 437.5 cut to
    // 437 comes back as 0.437. `v` must be above zero for the logarithm to be finite.
    double scale = std::pow(10.0, std::floor(std::log10(v)) - 2.0);
    return std::floor(v / scale) * scale;
}

// The segments a wire of `length` metres takes: the standard count, more on a long wire, as many as
// fit at 2 radii on a thick one.
int segments_on(double length, double freq_mhz, double radius_m)
{
    double wavelength = light_m_per_us / freq_mhz;
    // At 1 MHz a twentieth of a wavelength is 14.99 m, so a 650 m wire takes 44 segments, while
    // one under about 599 m stays at 40.
    int wanted =
        std::max(standard_segments, static_cast<int>(std::ceil(length / (max_segment_wl * wavelength))));
    // Kept as a double until it is known to be the smaller, because a very thin wire could give a
    // quotient too large for an int. It is 0 when the wire is shorter than 2 radii.
    double fit = std::floor(length / (min_segment_radii * radius_m));
    return fit < wanted ? static_cast<int>(fit) : wanted;
}

std::string whole(int v)
{
    return std::to_string(v);
}

nec_card source_card(const nec_source& s)
{
    if (s.excitation == nec_excitation::plane_wave)
        return {"EX", {"1", "1", "1", "0", "90", "0", "0"}};
    return {"EX", {"0", whole(s.at.tag), whole(s.at.segment), "0", "1", "0"}};
}

nec_card pattern_card(const nec_pattern& p)
{
    // The two 1000s are unrelated: the fourth field is NEC's code of output options, the last the
    // range in metres.
    return {"RP",
        {"0", whole(p.thetas), whole(p.phis), "1000", nec_number(p.theta_deg), nec_number(p.phi_deg),
            nec_number(p.theta_step_deg), nec_number(p.phi_step_deg), "1000"}};
}

} // namespace

nec_wire nec_vertical(double x, double y, double z1, double z2, double radius, int segments)
{
    return {{x, y, z1}, {x, y, z2}, radius, segments};
}

double nec_phi_deg(double azimuth_deg)
{
    // Not wrapped: azimuth 270 gives -180.
    return 90.0 - azimuth_deg;
}

double azimuth_of_nec_phi(double phi_deg)
{
    // fmod keeps the sign of its first argument, so phi 180 gives -90, which the next line lifts
    // to 270.
    double azimuth = std::fmod(90.0 - phi_deg, 360.0);
    return azimuth < 0.0 ? azimuth + 360.0 : azimuth;
}

nec_pattern nec_azimuths(int count)
{
    nec_pattern p;
    p.phis = count;
    // The last angle stops one step short of the full circle, so phi 0 is not asked for twice: 4
    // azimuths stand at 0, 90, 180 and 270.
    p.phi_step_deg = count > 1 ? 360.0 / count : 0.0;
    return p;
}

std::string nec_number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::vector<nec_card> nec_cards(const nec_deck& deck)
{
    std::vector<nec_card> cards;
    for (const std::string& line : deck.comment)
        cards.push_back({"CM", {line}});
    cards.push_back({"CE", {}});
    // Tags follow the order of the wires, and the loads, ports and printed segment refer to wires
    // by them, so reordering the wires changes what those mean.
    int tag = 1;
    for (const nec_wire& w : deck.wires) {
        cards.push_back({"GW",
            {whole(tag), whole(w.segments), nec_number(w.from.x), nec_number(w.from.y), nec_number(w.from.z),
                nec_number(w.to.x), nec_number(w.to.y), nec_number(w.to.z), nec_number(w.radius)}});
        tag++;
    }
    // GE 1 tells NEC that a ground plane is there, so that the current of a wire ending at z = 0
    // carries on into its image. It goes together with the perfect ground of GN 1.
    cards.push_back({"GE", {"1"}});
    cards.push_back({"GN", {"1"}});
    if (deck.extended_kernel)
        cards.push_back({"EK", {}});
    // `all` writes no card, as NEC prints every current by default. For `base` the segment stands
    // twice, as both ends of a range of one.
    if (deck.currents == nec_currents::base)
        cards.push_back(
            {"PT", {"0", whole(deck.printed.tag), whole(deck.printed.segment), whole(deck.printed.segment)}});
    else if (deck.currents == nec_currents::none)
        cards.push_back({"PT", {"-1"}});
    for (const nec_load& l : deck.loads)
        cards.push_back({"LD",
            {"4", whole(l.tag), whole(l.segment), whole(l.segment), nec_number(l.resistance),
                nec_number(l.reactance)}});
    cards.push_back({"FR", {"0", "1", "0", "0", nec_number(deck.freq_mhz), "0"}});
    // each source and the pattern that executes it
    for (const nec_source& s : deck.sources) {
        cards.push_back(source_card(s));
        // The pattern card sets the calculation going, so the frequency and loads must come before
        // it. It also keeps the sources apart: voltage sources on consecutive EX cards would act
        // together.
        cards.push_back(pattern_card(deck.pattern));
        for (const nec_pattern& p : deck.further_patterns)
            cards.push_back(pattern_card(p));
    }
    return cards;
}

std::string nec_cards_text(const std::vector<nec_card>& cards)
{
    std::string text;
    for (const nec_card& c : cards) {
        text += c.name;
        for (const std::string& f : c.fields)
            text += " " + f;
        text += "\n";
    }
    return text;
}

int nec_pattern_points(const nec_deck& deck)
{
    // Counts the first pattern for one source; further patterns and the number of sources do not
    // enter.
    return deck.pattern.thetas * deck.pattern.phis;
}

structure_wire structure_wire_at(
    double ant_wl, double freq_mhz, double radius_m, structure_base base, double gap_m, double x, double y)
{
    double top = m_from_wl(ant_wl, freq_mhz);
    structure_wire s{};
    // the least count holds for the structure's height; lifted on its gap, it loses the segments
    // the gap takes
    int most = segments_on(top, freq_mhz, radius_m);
    // A 7 m wire of 1 m radius fits only 3 segments and is refused; 7 / 16 = 0.4375 makes the
    // advised radius 0.437 m.
    if (most < least_segments) {
        char buf[256];
        std::snprintf(buf, sizeof buf,
            "%s m of wire takes at most %d segments no shorter than 2 radii of %.3g m, fewer than the "
            "%d the model needs; give a radius of at most %s m",
            nec_number(top).c_str(), most, radius_m, least_segments,
            nec_number(three_figures_down(top / (min_segment_radii * least_segments))).c_str());
        s.refusal = buf;
        return s;
    }
    double bottom = base == structure_base::grounded ? 0.0 : gap_m;
    double length = top - bottom;
    int segments = length > 0.0 ? segments_on(length, freq_mhz, radius_m) : 0;
    // Here one segment is enough: a 20 m wire of 1 m radius passes the check above with 10, and on
    // a 5 m gap goes on with 7.
    if (segments < 1) {
        s.refusal = "the structure (" + nec_number(top) +
            " m) leaves no segment of 2 radii above its base gap of " + nec_number(gap_m) + " m";
        return s;
    }
    s.wire = nec_vertical(x, y, bottom, top, radius_m, segments);
    // A 10 m wire in 40 segments has them 0.25 m long; with a radius of 0.05 m that is under 8
    // radii (0.4 m), so the extended kernel is used.
    s.extended_kernel = length / segments < thin_kernel_radii * radius_m;
    return s;
}

nec_deck structure_deck(const structure_wire& s, double freq_mhz, nec_excitation excitation)
{
    nec_deck deck{};
    // the comment tells an engineer who opens a kept deck elsewhere what it models
    deck.comment = {"KELMOVIX structure: wire from z=" + nec_number(s.wire.from.z) + " to " +
            nec_number(s.wire.to.z) + " m, radius " + nec_number(s.wire.radius) + " m",
        excitation == nec_excitation::plane_wave ? "perfect ground, grazing plane wave, E vertical"
                                                 : "perfect ground, driven at its base with 1 V"};
    deck.wires = {s.wire};
    deck.extended_kernel = s.extended_kernel;
    deck.freq_mhz = freq_mhz;
    // The default port, tag 1 and segment 1, is the lowest segment because the wire runs from its
    // bottom up.
    deck.sources = {{excitation, {}}};
    deck.pattern = nec_azimuths(1);
    return deck;
}

std::string nec_deck_text(const nec_deck& deck)
{
    std::vector<nec_card> cards = nec_cards(deck);
    cards.push_back({"EN", {}});
    return nec_cards_text(cards);
}

std::string nec_joined_text(const std::vector<nec_deck>& decks)
{
    std::vector<nec_card> cards;
    for (size_t i = 0; i < decks.size(); i++) {
        if (i > 0)
            cards.push_back({"NX", {}});
        // Tags start from 1 again in each deck, which works because NX begins a new geometry.
        std::vector<nec_card> own = nec_cards(decks[i]);
        cards.insert(cards.end(), own.begin(), own.end());
    }
    cards.push_back({"EN", {}});
    return nec_cards_text(cards);
}

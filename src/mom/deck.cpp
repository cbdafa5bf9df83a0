#include "mom/deck.h"

#include "station/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// `v` cut to three significant figures, never rounded up: a limit given back must itself pass.
double three_figures_down(double v)
{
    double scale = std::pow(10.0, std::floor(std::log10(v)) - 2.0);
    return std::floor(v / scale) * scale;
}

// The segments a wire of `length` metres takes: the standard count, more on a long wire, as many as
// fit at 2 radii on a thick one.
int segments_on(double length, double freq_mhz, double radius_m)
{
    double wavelength = light_m_per_us / freq_mhz;
    int wanted =
        std::max(standard_segments, static_cast<int>(std::ceil(length / (max_segment_wl * wavelength))));
    double fit = std::floor(length / (min_segment_radii * radius_m));
    return fit < wanted ? static_cast<int>(fit) : wanted;
}

std::string card(const char* name, std::initializer_list<std::string> fields)
{
    std::string line = name;
    for (const std::string& f : fields)
        line += " " + f;
    return line + "\n";
}

// One run: the excitation, then the pattern that executes it.
std::string run_cards(nec_excitation excitation, int azimuths)
{
    // A grazing wave, E vertical: 1 V/m incident, 2 V/m in total at the ground.
    std::string text = excitation == nec_excitation::plane_wave
        ? card("EX", {"1", "1", "1", "0", "90", "0", "0"})
        : card("EX", {"0", "1", "1", "0", "1", "0"});
    double step = azimuths > 1 ? 360.0 / azimuths : 0.0;
    return text +
        card("RP", {"0", "1", std::to_string(azimuths), "1000", "90", "0", "0", number(step), "1000"});
}

std::string deck_cards(const nec_deck& deck)
{
    std::string text;
    for (const std::string& line : deck.comment)
        text += card("CM", {line});
    text += card("CE", {});
    int tag = 1;
    for (const nec_wire& w : deck.wires) {
        text += card("GW",
            {std::to_string(tag), std::to_string(w.segments), number(w.x), number(w.y), number(w.z1),
                number(w.x), number(w.y), number(w.z2), number(w.radius)});
        tag++;
    }
    text += card("GE", {"1"}) + card("GN", {"1"});
    if (deck.extended_kernel)
        text += card("EK", {});
    if (deck.currents == nec_currents::base)
        text += card("PT", {"0", "1", "1", "1"});
    else if (deck.currents == nec_currents::none)
        text += card("PT", {"-1"});
    for (const nec_load& l : deck.loads)
        text += card("LD",
            {"4", std::to_string(l.tag), std::to_string(l.segment), std::to_string(l.segment),
                number(l.resistance), number(l.reactance)});
    text += card("FR", {"0", "1", "0", "0", number(deck.freq_mhz), "0"});
    text += run_cards(deck.excitation, deck.azimuths);
    for (nec_excitation next : deck.then)
        text += run_cards(next, deck.azimuths);
    return text;
}

} // namespace

structure_wire structure_wire_at(
    double ant_wl, double freq_mhz, double radius_m, structure_base base, double gap_m, double x, double y)
{
    double top = m_from_wl(ant_wl, freq_mhz);
    structure_wire s{};
    // the least count holds for the structure's height; lifted on its gap, it loses the segments
    // the gap takes
    int most = segments_on(top, freq_mhz, radius_m);
    if (most < least_segments) {
        char buf[256];
        std::snprintf(buf, sizeof buf,
            "%s m of wire takes at most %d segments no shorter than 2 radii of %.3g m, fewer than the "
            "%d the model needs; give a radius of at most %s m",
            number(top).c_str(), most, radius_m, least_segments,
            number(three_figures_down(top / (min_segment_radii * least_segments))).c_str());
        s.refusal = buf;
        return s;
    }
    double bottom = base == structure_base::grounded ? 0.0 : gap_m;
    double length = top - bottom;
    int segments = length > 0.0 ? segments_on(length, freq_mhz, radius_m) : 0;
    if (segments < 1) {
        s.refusal = "the structure (" + number(top) +
            " m) leaves no segment of 2 radii above its base gap of " + number(gap_m) + " m";
        return s;
    }
    s.wire = {x, y, bottom, top, radius_m, segments};
    s.extended_kernel = length / segments < thin_kernel_radii * radius_m;
    return s;
}

nec_deck structure_deck(const structure_wire& s, double freq_mhz, nec_excitation excitation)
{
    nec_deck deck{};
    // the comment tells an engineer who opens a kept deck elsewhere what it models
    deck.comment = {"KELMOVIX structure: wire from z=" + number(s.wire.z1) + " to " + number(s.wire.z2) +
            " m, radius " + number(s.wire.radius) + " m",
        excitation == nec_excitation::plane_wave ? "perfect ground, grazing plane wave, E vertical"
                                                 : "perfect ground, driven at its base with 1 V"};
    deck.wires = {s.wire};
    deck.extended_kernel = s.extended_kernel;
    deck.freq_mhz = freq_mhz;
    deck.excitation = excitation;
    deck.azimuths = 1;
    return deck;
}

std::string nec_deck_text(const nec_deck& deck)
{
    return deck_cards(deck) + card("EN", {});
}

std::string nec_joined_text(const std::vector<nec_deck>& decks)
{
    std::string text;
    for (size_t i = 0; i < decks.size(); i++)
        text += (i > 0 ? card("NX", {}) : "") + deck_cards(decks[i]);
    return text + card("EN", {});
}

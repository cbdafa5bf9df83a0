#include "mom/deck.h"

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

std::string card(const char* name, std::initializer_list<std::string> fields)
{
    std::string line = name;
    for (const std::string& f : fields)
        line += " " + f;
    return line + "\n";
}

} // namespace

structure_wire structure_wire_at(
    double ant_wl, double freq_mhz, double radius_m, structure_base base, double gap_m, double x, double y)
{
    double wavelength = light_m_per_us / freq_mhz;
    double top = ant_wl * wavelength;
    double bottom = base == structure_base::grounded ? 0.0 : gap_m;
    double length = top - bottom;
    structure_wire s{};
    if (length <= 0.0) {
        s.refusal = "the structure (" + number(top) + " m) is not higher than its base gap of " +
            number(gap_m) + " m";
        return s;
    }
    int segments =
        std::max(min_segments, static_cast<int>(std::ceil(length / (max_segment_wl * wavelength))));
    double segment = length / segments;
    s.wire = {x, y, bottom, top, radius_m, segments};
    s.extended_kernel = segment < thin_kernel_radii * radius_m;
    if (segment < min_segment_radii * radius_m) {
        char buf[256];
        std::snprintf(buf, sizeof buf,
            "%d segments of %.3g m would be shorter than 2 radii of %.3g m, where the wire model "
            "no longer holds; give a smaller radius",
            segments, segment, radius_m);
        s.refusal = buf;
    }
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
    for (const nec_load& l : deck.loads)
        text += card(
            "LD", {"4", "1", std::to_string(l.segment), std::to_string(l.segment), "0", number(l.reactance)});
    text += card("FR", {"0", "1", "0", "0", number(deck.freq_mhz), "0"});
    // A grazing wave, E vertical: 1 V/m incident, 2 V/m in total at the ground.
    if (deck.excitation == nec_excitation::plane_wave)
        text += card("EX", {"1", "1", "1", "0", "90", "0", "0"});
    else
        text += card("EX", {"0", "1", "1", "0", "1", "0"});
    double step = deck.azimuths > 1 ? 360.0 / deck.azimuths : 0.0;
    text +=
        card("RP", {"0", "1", std::to_string(deck.azimuths), "1000", "90", "0", "0", number(step), "1000"});
    return text + card("EN", {});
}

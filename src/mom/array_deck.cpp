#include "mom/array_deck.h"

#include "model/wavelength.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// A comment line of a tower, short enough for nec2c and with no control character from its name.
std::string tower_comment(const array_tower& t)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "tower %.16s: ratio %.4g, phase %.4g deg, height %.4g deg", t.name.c_str(),
        t.element.field_ratio, t.element.phase_deg, t.height_deg);
    std::string line = buf;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f)
            c = ' ';
    return line;
}

// A distance between wires as a message gives it: to the millimetre, without trailing zeros, so
// that two wires at one place are 0 m apart rather than a rounding error's 9.17849685e-15 m.
std::string metres_text(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string text = buf;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Two wires closer than their radii overlap, which the thin-wire model cannot hold.
std::string overlap(const std::vector<nec_wire>& placed, const std::vector<std::string>& names,
    const nec_wire& w, const std::string& name)
{
    for (size_t i = 0; i < placed.size(); i++) {
        double apart = std::hypot(placed[i].from.x - w.from.x, placed[i].from.y - w.from.y);
        if (apart < placed[i].radius + w.radius)
            return name + " stands " + metres_text(apart) + " m from " + names[i] +
                ", inside the two wires' radii";
    }
    return "";
}

// "structure NAME"; the one structure of the command line, named structure, is not named twice.
std::string structure_label(const std::string& name)
{
    return name == "structure" ? name : "structure " + name;
}

} // namespace

array_position array_metres(double distance_km, double direction_deg)
{
    double bearing = direction_deg * std::numbers::pi / 180.0;
    return {distance_km * 1000.0 * std::sin(bearing), distance_km * 1000.0 * std::cos(bearing)};
}

array_geometry array_geometry_of(const std::vector<array_tower>& towers,
    const std::vector<array_structure>& structures, double freq_mhz, double step_deg)
{
    array_geometry g{};
    g.freq_mhz = freq_mhz;
    g.step_deg = step_deg;
    g.comment = {"KELMOVIX directional array over a perfect ground, driven at the tower bases"};
    if (towers.size() > array_max_towers || structures.size() > array_max_structures) {
        g.refusal = std::to_string(towers.size()) + " towers and " + std::to_string(structures.size()) +
            " structures: one model takes at most " + std::to_string(array_max_towers) + " towers and " +
            std::to_string(array_max_structures) + " structures";
        return g;
    }
    std::vector<array_element> elements;
    for (const array_tower& t : towers)
        elements.push_back(t.element);
    std::vector<array_position> places = array_positions(elements);
    // electrical degrees with the true speed of light, so that nec2c sees the spacings as given
    double metres_per_degree = light_m_per_us / freq_mhz / 360.0;
    // each tower's and structure's own wire, which no other may overlap
    std::vector<nec_wire> mains;
    std::vector<std::string> names;
    auto place = [&](const structure_wire& w, const std::string& name) {
        if (!w.refusal.empty() && g.refusal.empty())
            g.refusal = name + " refused: " + w.refusal;
        if (g.refusal.empty())
            g.refusal = overlap(mains, names, w.wire, name);
        g.ports.push_back({static_cast<int>(g.wires.size() + 1), 1});
        g.wires.push_back(w.wire);
        mains.push_back(w.wire);
        names.push_back(name);
        g.extended_kernel = g.extended_kernel || w.extended_kernel;
    };
    auto place_skirted = [&](const array_structure& s, array_position at, const std::string& name) {
        skirt_model m =
            skirt_model_at(chart_wl_from_physical_wl(s.height_wl), freq_mhz, s.radius_m, *s.skirt);
        if (!m.refusal.empty()) {
            if (g.refusal.empty())
                g.refusal = name + " refused: skirt refused: " + m.refusal;
            return;
        }
        for (nec_wire& w : m.wires) {
            w.from.x += at.east_deg, w.to.x += at.east_deg;
            w.from.y += at.north_deg, w.to.y += at.north_deg;
        }
        if (g.refusal.empty())
            g.refusal = overlap(mains, names, m.wires.front(), name);
        g.ports.push_back({static_cast<int>(g.wires.size()) + m.port.tag, m.port.segment});
        g.wires.insert(g.wires.end(), m.wires.begin(), m.wires.end());
        mains.push_back(m.wires.front());
        names.push_back(name);
    };
    for (size_t i = 0; i < towers.size(); i++) {
        // a tower's height is in the same electrical degrees as its spacing; the wire takes it in the
        // chart's wavelengths, a shade longer
        double chart_wl = towers[i].height_deg * metres_per_degree / wavelength_m(freq_mhz);
        structure_wire w = structure_wire_at(chart_wl, freq_mhz, towers[i].radius_m, structure_base::grounded,
            0.0, places[i].east_deg * metres_per_degree, places[i].north_deg * metres_per_degree);
        place(w, "tower " + towers[i].name);
        g.comment.push_back(tower_comment(towers[i]));
    }
    bool skirted = false;
    for (const array_structure& s : structures) {
        array_position at = array_metres(s.distance_km, s.direction_deg);
        skirted = skirted || s.skirt.has_value();
        if (s.skirt) {
            place_skirted(s, at, "structure " + s.name);
            continue;
        }
        structure_wire w = structure_wire_at(chart_wl_from_physical_wl(s.height_wl), freq_mhz, s.radius_m,
            structure_base::grounded, 0.0, at.east_deg, at.north_deg);
        place(w, structure_label(s.name));
    }
    if (!structures.empty())
        g.comment.push_back("with " + std::to_string(structures.size()) + " structure(s), tags " +
            std::to_string(towers.size() + 1) + " on, each with a source at its base");
    // NEC-2's extended kernel does not hold at the junctions of a skirt's wires
    if (skirted) {
        int segments = 0;
        for (const nec_wire& w : g.wires)
            segments += w.segments;
        if (segments > array_most_skirted_segments && g.refusal.empty())
            g.refusal = "the towers and the skirted structures take " + std::to_string(segments) +
                " segments, more than the " + std::to_string(array_most_skirted_segments) +
                " one nec2c run takes with skirts; study fewer skirted structures together, or give "
                "their skirts larger offsets";
        g.extended_kernel = false;
        g.comment.push_back("a skirted structure's source is in its skirt's lead;");
        g.comment.push_back("the thin-wire kernel throughout, for the skirts' junctions");
    }
    return g;
}

int array_azimuths(const array_geometry& g)
{
    return static_cast<int>(std::lround(360.0 / g.step_deg));
}

nec_deck array_deck(const array_geometry& g)
{
    nec_deck deck{};
    deck.comment = g.comment;
    deck.wires = g.wires;
    deck.extended_kernel = g.extended_kernel;
    deck.freq_mhz = g.freq_mhz;
    for (const nec_port& port : g.ports)
        deck.sources.push_back({nec_excitation::base_voltage, port});
    // the azimuths clockwise from north, as NEC's phi from azimuth 0 stepping back
    deck.pattern.phis = array_azimuths(g);
    deck.pattern.phi_deg = nec_phi_deg(0.0);
    deck.pattern.phi_step_deg = nec_phi_deg(g.step_deg) - nec_phi_deg(0.0);
    for (double elevation : g.elevations_deg) {
        nec_pattern above = deck.pattern;
        above.theta_deg = 90.0 - elevation;
        deck.further_patterns.push_back(above);
    }
    return deck;
}

std::string array_deck_text(const array_geometry& g)
{
    return nec_deck_text(array_deck(g));
}

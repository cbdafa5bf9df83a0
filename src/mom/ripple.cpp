#include "mom/ripple.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int ripple_azimuths = 360;

struct pattern_run {
    std::string error;
    nec_output out;
};

pattern_run run(const nec_deck& deck, const std::string& what, const mom_options& options)
{
    pattern_run r{};
    r.out = nec_run(deck, options.deck_name + "-" + what, options.nec);
    if (!r.out.error.empty())
        r.error = what + " run: " + r.out.error;
    else if (r.out.pattern.size() != ripple_azimuths || !r.out.has_input)
        r.error = what + " run: nec2c output has " + std::to_string(r.out.pattern.size()) +
                  " pattern points or no input power";
    else if (!(r.out.input_power_w > 0.0))
        r.error = what + " run: the tower takes no power";
    return r;
}

// the pattern's field for 1 W into the tower, in dB
double level_db(const nec_output& out, size_t i)
{
    return 20.0 * std::log10(std::abs(out.pattern[i].e_theta) / std::sqrt(out.input_power_w));
}

}

ripple_result mom_ripple(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
                         const mom_options& options)
{
    structure_wire antenna = structure_wire_at(tower.ant_wl, freq, tower.radius_m, structure_base::grounded, 0.0);
    // azimuths run clockwise from north (+y), NEC's phi counter-clockwise from +x
    double bearing = direction * std::numbers::pi / 180.0;
    double metres = dist * 1000.0;
    structure_wire structure = structure_wire_at(ant_wl, freq, options.radius_m, structure_base::grounded, 0.0,
                                                 metres * std::sin(bearing), metres * std::cos(bearing));
    if (!antenna.refusal.empty())
        return {"AM tower refused: " + antenna.refusal, 0.0, 0.0};
    if (!structure.refusal.empty())
        return {"structure refused: " + structure.refusal, 0.0, 0.0};

    nec_deck alone = structure_deck(antenna, freq, nec_excitation::base_voltage);
    alone.comment = {"KELMOVIX AM tower driven at its base, perfect ground"};
    alone.azimuths = ripple_azimuths;
    nec_deck beside = alone;
    beside.comment = {"KELMOVIX AM tower driven at its base, perfect ground",
                      "with the structure beside it as a grounded wire (tag 2)"};
    beside.wires.push_back(structure.wire);
    beside.extended_kernel = antenna.extended_kernel || structure.extended_kernel;

    pattern_run without = run(alone, "tower", options);
    if (!without.error.empty())
        return {without.error, 0.0, 0.0};
    pattern_run with = run(beside, "tower-structure", options);
    if (!with.error.empty())
        return {with.error, 0.0, 0.0};
    return ripple_compare(without.out, with.out);
}

ripple_result ripple_compare(const nec_output& alone, const nec_output& beside)
{
    ripple_result result{};
    for (size_t i = 0; i < alone.pattern.size() && i < beside.pattern.size(); i++) {
        double deviation = std::abs(level_db(beside, i) - level_db(alone, i));
        if (deviation > result.max_deviation_db) {
            result.max_deviation_db = deviation;
            result.worst_azimuth_deg = std::fmod(450.0 - beside.pattern[i].phi_deg, 360.0);
        }
    }
    return result;
}

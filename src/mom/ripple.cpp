#include "mom/ripple.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int ripple_azimuths = 360;

// One of the two runs, which must also find the tower taking power.
nec_output tower_run(const nec_deck& deck, const std::string& what, const mom_options& options)
{
    nec_output out = nec_run_checked(deck, options.deck_name, what, options.nec);
    if (out.error.empty() && !(out.input_power_w > 0.0))
        out.error = what + " run: the tower takes no power";
    return out;
}

// the pattern's field for 1 W into the tower, in dB
double level_db(const nec_output& out, size_t i)
{
    return 20.0 * std::log10(std::abs(out.pattern[i].e_theta) / std::sqrt(out.input_power_w));
}

} // namespace

ripple_result mom_ripple(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
    const mom_options& options, double base_reactance)
{
    structure_wire antenna =
        structure_wire_at(tower.ant_wl, freq, tower.radius_m, structure_base::grounded, 0.0);
    // azimuths run clockwise from north (+y), NEC's phi counter-clockwise from +x
    double bearing = direction * std::numbers::pi / 180.0;
    double metres = dist * 1000.0;
    // an open base is the insulated wire, no load at all
    bool open = std::isinf(base_reactance);
    structure_wire structure = structure_wire_at(ant_wl, freq, options.radius_m,
        open ? structure_base::insulated : structure_base::grounded, options.gap_m,
        metres * std::sin(bearing), metres * std::cos(bearing));
    if (!antenna.refusal.empty())
        return {"AM tower refused: " + antenna.refusal, 0.0, 0.0, 0.0, 0.0};
    if (!structure.refusal.empty())
        return {"structure refused: " + structure.refusal, 0.0, 0.0, 0.0, 0.0};

    nec_deck alone = structure_deck(antenna, freq, nec_excitation::base_voltage);
    alone.comment = {"KELMOVIX AM tower driven at its base, perfect ground"};
    alone.azimuths = ripple_azimuths;
    nec_deck beside = alone;
    beside.comment = {"KELMOVIX AM tower driven at its base, perfect ground",
        "with the structure beside it as a grounded wire (tag 2)"};
    beside.wires.push_back(structure.wire);
    beside.extended_kernel = antenna.extended_kernel || structure.extended_kernel;
    bool loaded = base_reactance != 0.0;
    if (loaded)
        beside.comment[1] = "with the structure beside it, detuned at its base (tag 2)";
    if (!open && (loaded || options.base_loss_ohms > 0.0))
        beside.loads = {
            {.tag = 2, .segment = 1, .resistance = options.base_loss_ohms, .reactance = base_reactance}};

    nec_output without = tower_run(alone, "tower", options);
    if (!without.error.empty())
        return {without.error, 0.0, 0.0, 0.0, 0.0};
    nec_output with = tower_run(beside, loaded ? "tower-detuned" : "tower-structure", options);
    if (!with.error.empty())
        return {with.error, 0.0, 0.0, 0.0, 0.0};
    return ripple_compare(without, with);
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
    if (beside.pattern.empty())
        return result;
    double power = 0.0, highest = 0.0, lowest = std::numeric_limits<double>::infinity();
    for (const nec_pattern_point& p : beside.pattern) {
        double field = std::abs(p.e_theta);
        power += field * field;
        highest = std::max(highest, field);
        lowest = std::min(lowest, field);
    }
    double rms = std::sqrt(power / static_cast<double>(beside.pattern.size()));
    result.above_rms_db = 20.0 * std::log10(highest / rms);
    // a pattern with a null falls without bound below its circle
    result.below_rms_db =
        lowest > 0.0 ? -20.0 * std::log10(lowest / rms) : std::numeric_limits<double>::infinity();
    return result;
}

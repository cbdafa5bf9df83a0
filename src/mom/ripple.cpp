/*
 * Finds how far a structure disturbs an AM tower's pattern by modelling the tower alone and beside
 * the structure, then comparing the two azimuth by azimuth. decks_for builds both decks, nec2c
 * runs them singly or joined, and ripple_compare turns the outputs into decibels. The structure's
 * base reactance selects the case: 0 is grounded, infinite is open, and other values are a load at
 * the base. A refusal or failed run ends up as the error of a ripple_result whose numbers are 0.
 */
#include "mom/ripple.h"

#include "model/standard_pattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int ripple_azimuths = 360;

// One of the two runs, which must also find the tower taking power.
nec_output tower_run(const nec_deck& deck, const std::string& what, const mom_options& options)
{
    nec_output out = nec_run_checked(deck, options.deck_name, what, options.nec);
    // level_db divides by the root of this power, so zero, negative or NaN power must stop here.
    if (out.error.empty() && !(out.input_power_w > 0.0))
        out.error = what + " run: the tower takes no power";
    return out;
}

// the pattern's field for 1 W into the tower, in dB
double level_db(const nec_output& out, size_t i)
{
    // Field grows with the root of power, so this makes runs of unequal input power comparable: a
    // field of 2 at 4 W gives 20 log10(2 / 2) = 0 dB, the same as a field of 1 at 1 W.
    return 20.0 * std::log10(std::abs(out.pattern[i].e_theta) / std::sqrt(out.input_power_w));
}

} // namespace

namespace {

// The tower's decks alone and beside the structure, or why the wires cannot be modelled.
struct ripple_decks {
    std::string refusal;
    nec_deck alone, beside;
    // the name of the run beside the structure: grounded or detuned
    std::string beside_name;
};

// Builds both decks from one set of inputs. Callers must look at `refusal` first, since the decks
// are not filled in when it is set.
ripple_decks decks_for(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
    const mom_options& options, double base_reactance)
{
    ripple_decks d;
    structure_wire antenna =
        structure_wire_at(tower.ant_wl, freq, tower.radius_m, structure_base::grounded, 0.0);
    // azimuths run clockwise from north (+y), NEC's phi counter-clockwise from +x
    double bearing = direction * std::numbers::pi / 180.0;
    double metres = dist * 1000.0;
    // an open base is the insulated wire, no load at all
    bool open = std::isinf(base_reactance);
    // East is x and north is y, so a direction of 90 degrees at 16 km puts the structure at x =
    // 16000 m and y = 0, with the tower at the origin.
    structure_wire structure = structure_wire_at(ant_wl, freq, options.radius_m,
        open ? structure_base::insulated : structure_base::grounded, options.gap_m,
        metres * std::sin(bearing), metres * std::cos(bearing));
    if (!antenna.refusal.empty()) {
        d.refusal = "AM tower refused: " + antenna.refusal;
        return d;
    }
    if (!structure.refusal.empty()) {
        d.refusal = "structure refused: " + structure.refusal;
        return d;
    }
    d.alone = structure_deck(antenna, freq, nec_excitation::base_voltage);
    d.alone.comment = {"KELMOVIX AM tower driven at its base, perfect ground"};
    d.alone.pattern = nec_azimuths(ripple_azimuths);
    // Copied once the pattern is set, so that both runs report the same azimuths in the same
    // order; ripple_compare pairs them by index.
    d.beside = d.alone;
    d.beside.comment = {"KELMOVIX AM tower driven at its base, perfect ground",
        "with the structure beside it as a grounded wire (tag 2)"};
    // The structure must stay the second wire, as the load below is put on tag 2.
    d.beside.wires.push_back(structure.wire);
    // The setting holds for the whole deck, so one wire that needs it turns it on for both.
    d.beside.extended_kernel = antenna.extended_kernel || structure.extended_kernel;
    bool loaded = base_reactance != 0.0;
    if (loaded)
        d.beside.comment[1] = "with the structure beside it, detuned at its base (tag 2)";
    // An open base has no load because an infinite reactance cannot be given as one. A grounded
    // base gets a load only for its loss: 2 ohm with reactance 0 is a pure resistance, and the run
    // is still named tower-structure.
    if (!open && (loaded || options.base_loss_ohms > 0.0))
        d.beside.loads = {
            {.tag = 2, .segment = 1, .resistance = options.base_loss_ohms, .reactance = base_reactance}};
    d.beside_name = loaded ? "tower-detuned" : "tower-structure";
    return d;
}

ripple_result failed(const std::string& error)
{
    return {error, 0.0, 0.0, 0.0, 0.0};
}

// The cause a run of a joined ripple deck lacks what the ripple needs; empty when nothing.
std::string lacking(const nec_output& out, const std::string& what)
{
    // The joined run goes through nec_run_text, which parses nothing, so the tests that
    // nec_run_checked and tower_run make on single runs are made here.
    if (out.pattern.size() != static_cast<size_t>(ripple_azimuths))
        return what + " run: nec2c output has " + std::to_string(out.pattern.size()) +
            " pattern points, not " + std::to_string(ripple_azimuths);
    if (!out.has_input)
        return what + " run: nec2c output has no input impedance";
    if (!(out.input_power_w > 0.0))
        return what + " run: the tower takes no power";
    return "";
}

} // namespace

ripple_result mom_ripple(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
    const mom_options& options, double base_reactance)
{
    ripple_decks d = decks_for(freq, ant_wl, dist, direction, tower, options, base_reactance);
    if (!d.refusal.empty())
        return failed(d.refusal);
    // The tower goes first: when it fails there is nothing to compare with, and the second run is
    // spared.
    nec_output without = tower_run(d.alone, "tower", options);
    if (!without.error.empty())
        return failed(without.error);
    nec_output with = tower_run(d.beside, d.beside_name, options);
    if (!with.error.empty())
        return failed(with.error);
    return ripple_compare(without, with);
}

// Gives the grounded ripple and, when `detuning` is set, the detuned one. Joined decks need one
// start of nec2c and one model of the tower alone for both results. `detuned` stays empty when the
// grounded result failed, so callers should read that error first.
ripple_pair mom_ripples(double freq, double ant_wl, double dist, double direction, const am_tower& tower,
    const mom_options& options, std::optional<double> detuning)
{
    // kept decks stand alone, each its own run
    if (options.nec.keep_deck) {
        ripple_pair pair{mom_ripple(freq, ant_wl, dist, direction, tower, options), std::nullopt};
        if (detuning && pair.grounded.error.empty())
            pair.detuned = mom_ripple(freq, ant_wl, dist, direction, tower, options, *detuning);
        return pair;
    }
    ripple_decks grounded = decks_for(freq, ant_wl, dist, direction, tower, options, 0.0);
    if (!grounded.refusal.empty())
        return {failed(grounded.refusal), std::nullopt};
    // The order is relied on below: 0 is the tower alone, 1 the grounded structure, 2 the detuned
    // one. `names` runs parallel to it.
    std::vector<nec_deck> decks = {grounded.alone, grounded.beside};
    std::vector<std::string> names = {"tower", grounded.beside_name};
    if (detuning) {
        ripple_decks detuned = decks_for(freq, ant_wl, dist, direction, tower, options, *detuning);
        if (!detuned.refusal.empty())
            return {failed(detuned.refusal), std::nullopt};
        decks.push_back(detuned.beside);
        names.push_back(detuned.beside_name);
    }
    // The comparison reads only the pattern and the input power, so the current tables are left
    // out.
    for (nec_deck& deck : decks)
        deck.currents = nec_currents::none;
    const nec_run_options& nec = options.nec;
    // The joined decks count as one run, under the same name that tower_run gives the gate, so a
    // time-out on either path holds back the other.
    std::string refusal = nec.gate ? nec_run_gate_begin(*nec.gate, options.deck_name) : "";
    if (!refusal.empty())
        return {failed("tower run: " + refusal), std::nullopt};
    nec_text_run run = nec_run_text(nec_joined_text(decks), options.deck_name + "-tower", nec);
    if (nec.gate)
        nec_run_gate_end(*nec.gate, options.deck_name, run.timed_out, nec.time_limit_s);
    // Parsed even when the run failed, because the decks before the fault may have come whole. If
    // only the third is lost, the grounded ripple is still given and the detuned one carries the
    // cause.
    nec_runs read = nec_output_runs(run.output);
    // each run that came whole, and the cause of the first that did not
    std::vector<std::string> causes;
    for (size_t i = 0; i < decks.size(); i++) {
        std::string said = !run.error.empty() ? run.error
            : !read.error.empty()             ? read.error
                                  : "nec2c output ends early (no run-time line): it was cut short";
        // A deck with no parsed run gets the general cause; one with a run is tested for what it
        // lacks. An empty cause therefore means that read.runs[i] exists.
        causes.push_back(i < read.runs.size() ? lacking(read.runs[i], names[i]) : names[i] + " run: " + said);
    }
    // The tower's cause is tested first since both comparisons need run 0, and no run is indexed
    // until its cause is known to be empty.
    auto compared = [&](size_t i) {
        return !causes[0].empty() ? failed(causes[0])
            : !causes[i].empty()  ? failed(causes[i])
                                  : ripple_compare(read.runs[0], read.runs[i]);
    };
    ripple_pair pair{compared(1), std::nullopt};
    if (detuning && pair.grounded.error.empty())
        pair.detuned = compared(2);
    return pair;
}

ripple_result ripple_compare(const nec_output& alone, const nec_output& beside)
{
    ripple_result result{};
    for (size_t i = 0; i < alone.pattern.size() && i < beside.pattern.size(); i++) {
        // A field twice as strong for the same power deviates by about 6.02 dB, and so does one
        // half as strong. Two nulls at one azimuth subtract to NaN and are refused below.
        double deviation = std::abs(level_db(beside, i) - level_db(alone, i));
        // A null beside the structure deviates without bound; a tower alone with none, or with
        // no finite field, is numbers that mean nothing.
        if (std::isnan(deviation))
            return failed("the model gives no level at azimuth " +
                std::to_string(std::lround(azimuth_of_nec_phi(beside.pattern[i].phi_deg))) +
                ": nec2c's output holds numbers that mean nothing");
        // The strict comparison keeps the first of equal azimuths; identical patterns leave both
        // values at 0.
        if (deviation > result.max_deviation_db) {
            result.max_deviation_db = deviation;
            result.worst_azimuth_deg = azimuth_of_nec_phi(beside.pattern[i].phi_deg);
        }
    }
    // The circle is drawn from the pattern beside the structure alone. The input power is not
    // needed, as a ratio to the pattern's own RMS does not change with it.
    std::vector<double> fields;
    for (const nec_pattern_point& p : beside.pattern)
        fields.push_back(std::abs(p.e_theta));
    circle_deviation circle = pattern_circle_deviation(fields);
    if (!std::isfinite(circle.above_db))
        return failed("the model gives no RMS circle for the pattern (fields too small to square): nec2c's "
                      "output holds numbers that mean nothing");
    result.above_rms_db = circle.above_db;
    result.below_rms_db = circle.below_db;
    return result;
}

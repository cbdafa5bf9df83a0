/*
 * Works out how little field a skirted tower leaves, by running its models in nec2c and computing
 * from what each run gives at the port. skirt_check builds one candidate, or a coarse and then a
 * finer grid of bond heights. run_candidates shares those not refused among processes, ports_of
 * reads two runs back for each deck, and field_left gives the figure they are ranked by. The
 * winner is moved to the front of the vector, where skirt_check takes its geometry, port and field
 * from. Errors pass up as strings, empty for success.
 */
#include "mom/skirt_check.h"

#include "mom/compensation.h"
#include "station/units.h"

#include <cmath>

namespace {

// One geometry's port, or why its runs gave none.
struct skirt_port {
    // When this is not empty, `port` holds no result and must not be used.
    std::string error;
    base_port port;
};

// Why a pair of runs cannot give a port, empty when it can. ports_of relies on it before it takes
// element 0 of the currents and patterns.
std::string lacking(const nec_output& wave, const nec_output& driven)
{
    if (!wave.error.empty() || !driven.error.empty())
        return wave.error.empty() ? driven.error : wave.error;
    if (wave.pattern.size() != 1 || driven.pattern.size() != 1)
        return "nec2c output lacks the skirt's pattern point";
    if (wave.currents.empty())
        return "nec2c output has no current at the skirt's port";
    if (!driven.has_input)
        return "nec2c output has no input impedance at the skirt's port";
    return "";
}

// The ports of `decks`, two runs each, in one nec2c process kept as `name`; `structure` names the
// structure to the gate, so that a time-out skips its other runs.
std::vector<skirt_port> ports_of(const std::vector<nec_deck>& decks, const std::string& name,
    const std::string& structure, const nec_run_options& nec)
{
    std::vector<skirt_port> ports(decks.size());
    // Without a gate nothing is refused. A refusal returns before the run, so nec_run_gate_end is
    // called only after a begin that let the run through.
    std::string refusal = nec.gate ? nec_run_gate_begin(*nec.gate, structure) : "";
    if (!refusal.empty()) {
        for (skirt_port& p : ports)
            p.error = "skirt run: " + refusal;
        return ports;
    }
    nec_text_run run = nec_run_text(nec_joined_text(decks), name, nec);
    if (nec.gate)
        nec_run_gate_end(*nec.gate, structure, run.timed_out, nec.time_limit_s);
    nec_runs read = nec_output_runs(run.output);
    for (size_t i = 0; i < decks.size(); i++) {
        // Deck i needs runs 2i and 2i + 1. If the output stops after 7 runs, decks 0 to 2 still
        // get their ports, and deck 3, which needs runs 6 and 7, gets an error.
        if (2 * i + 1 >= read.runs.size()) {
            // The process's own error comes first, then the reader's; with neither, the output
            // simply ran out.
            std::string said = !run.error.empty() ? run.error
                : !read.error.empty()             ? read.error
                                                  : "nec2c output ends early: it was cut short";
            ports[i].error = "skirt run: " + said;
            continue;
        }
        const nec_output& wave = read.runs[2 * i];
        const nec_output& driven = read.runs[2 * i + 1];
        ports[i].error = lacking(wave, driven);
        // From the wave run, the current and field with the port shorted; from the driven run, the
        // impedance and field at 1 V. The values are placed by position, so their order must
        // follow base_port's.
        if (ports[i].error.empty())
            ports[i].port = {wave.currents[0].amps, wave.pattern[0].e_theta, driven.input_impedance,
                driven.pattern[0].e_theta};
        else
            ports[i].error = "skirt run: " + ports[i].error;
    }
    return ports;
}

// A geometry tried, its model and, once run, its port and the field it leaves (NEC's V/m).
struct candidate {
    skirt_geometry geometry;
    skirt_model model;
    skirt_port port;
    double field;
};

// The field a port leaves: with the given reactance, or with the one that leaves the least.
double field_left(const base_port& p, const skirt_request& request, const mom_options& options)
{
    if (request.reactance_ohms) {
        double x = *request.reactance_ohms;
        // The coil's loss adds to the base loss by the size of the reactance, whatever its sign:
        // -200 ohms at a Q of 100 adds 2 ohms. A Q of 0 means no coil loss.
        double coil = options.coil_q > 0.0 ? std::fabs(x) / options.coil_q : 0.0;
        return std::abs(loaded_field(p, x, options.base_loss_ohms + coil));
    }
    base_detuning d = detuning_with_coil(p, options.base_loss_ohms, options.coil_q);
    // A port with no detuning found ranks behind any with a finite field.
    return d.error.empty() ? d.residual : INFINITY;
}

// The matrix factoring grows with the cube of the segments: one process takes geometries up to
// this many segments cubed, about ten seconds, so that a search of large ones stays within the
// time limit a process at a time.
constexpr double skirt_process_work = 1.6e10;

int segments_of(const skirt_model& m)
{
    int segments = 0;
    for (const nec_wire& w : m.wires)
        segments += w.segments;
    return segments;
}

// Every geometry run, the one leaving the least field first; the error of the first when none ran.
// The processes are kept as NAME, NAME-2 and so on.
std::string run_candidates(std::vector<candidate>& tried, double freq_mhz, const skirt_request& request,
    const mom_options& options, const std::string& name)
{
    // These point into `tried`, which must not grow or shrink until the swap at the end.
    std::vector<candidate*> runnable;
    for (candidate& c : tried)
        if (c.model.refusal.empty())
            runnable.push_back(&c);
    if (runnable.empty())
        return "skirt refused: " + tried.front().model.refusal;
    std::vector<skirt_port> ports;
    for (size_t first = 0; first < runnable.size();) {
        std::vector<nec_deck> decks;
        double work = 0.0;
        size_t last = first;
        // The work is tested before a deck is added, so the last one may pass the limit, and a
        // process always takes at least one. At 1500 segments a deck is 3.4e9, four make 1.35e10,
        // and a fifth still goes in.
        for (; last < runnable.size() && (last == first || work < skirt_process_work); last++) {
            double n = segments_of(runnable[last]->model);
            work += n * n * n;
            decks.push_back(skirt_deck(runnable[last]->model, runnable[last]->geometry, freq_mhz));
        }
        // The suffix is the place of the process's first geometry among the runnable ones: if the
        // first process takes five, the next is kept as NAME-6.
        std::string kept = first == 0 ? name : name + "-" + std::to_string(first + 1);
        std::vector<skirt_port> some = ports_of(decks, kept, options.deck_name, options.nec);
        // Appended in order, so that ports[i] belongs to runnable[i] in the loop below.
        ports.insert(ports.end(), some.begin(), some.end());
        first = last;
    }
    candidate* best = nullptr;
    for (size_t i = 0; i < runnable.size(); i++) {
        runnable[i]->port = ports[i];
        if (!ports[i].error.empty())
            continue;
        runnable[i]->field = field_left(ports[i].port, request, options);
        // A strict comparison: on a tie the earlier candidate stays, which in a grid is the lower
        // bond.
        if (!best || runnable[i]->field < best->field)
            best = runnable[i];
    }
    if (!best)
        return ports.front().error;
    // Only the front has a meaning afterwards; the others are not sorted.
    std::swap(*best, tried.front());
    return "";
}

// Heights above `low` up to and including `high`. `low` is left out because in the coarse grid it
// is the ring's height, where a bond would be refused. From 3 m to 51 m in 24 steps: 5, 7, and so
// on to 51.
std::vector<candidate> tops_between(double low, double high, int steps, double ant_wl, double freq_mhz,
    const skirt_request& request, double radius)
{
    std::vector<candidate> tried;
    for (int k = 1; k <= steps; k++) {
        skirt_geometry g = request.geometry;
        g.top_m = low + (high - low) * k / steps;
        tried.push_back({g, skirt_model_at(ant_wl, freq_mhz, radius, g), {}, INFINITY});
    }
    return tried;
}

} // namespace

skirt_result skirt_check(double ant_wl, double freq_mhz, double incident_fld, double grounded_1km,
    const skirt_request& request, const mom_options& options)
{
    skirt_result result{};
    result.geometry = request.geometry;
    result.top_found = request.find_top;
    result.reactance_given = request.reactance_ohms.has_value();
    std::vector<candidate> tried;
    const std::string& name = options.deck_name;
    std::string error;
    if (request.find_top) {
        double height = m_from_wl(ant_wl, freq_mhz);
        double bottom = request.geometry.bottom_m;
        double step = (height - bottom) / skirt_top_steps;
        tried = tops_between(bottom, height, skirt_top_steps, ant_wl, freq_mhz, request, options.radius_m);
        error = run_candidates(tried, freq_mhz, request, options, name + "-skirt-search1");
        if (error.empty()) {
            double best = tried.front().geometry.top_m;
            // One coarse step to either side, kept between ring and top: a best of 31 m with steps
            // of 2 m is searched from 29 to 33 m, about 0.17 m apart.
            std::vector<candidate> finer = tops_between(std::max(bottom, best - step),
                std::min(height, best + step), skirt_top_steps, ant_wl, freq_mhz, request, options.radius_m);
            // The coarse winner runs again with the finer grid, so the second search does not lose
            // it when the finer heights are worse or refused.
            finer.push_back(tried.front());
            error = run_candidates(finer, freq_mhz, request, options, name + "-skirt-search2");
            tried = finer;
        }
    } else {
        tried = {{request.geometry, skirt_model_at(ant_wl, freq_mhz, options.radius_m, request.geometry), {},
            INFINITY}};
        error = run_candidates(tried, freq_mhz, request, options, name + "-skirt");
    }
    if (!error.empty()) {
        // The result then keeps the geometry as requested, with its figures at zero.
        result.error = error;
        return result;
    }
    const candidate& best = tried.front();
    result.geometry = best.geometry;
    result.segments = segments_of(best.model);
    // field_left kept only the field, so the reactance is found again here, with the same losses,
    // from the winner's port.
    double reactance = request.reactance_ohms
        ? *request.reactance_ohms
        : detuning_with_coil(best.port.port, options.base_loss_ohms, options.coil_q).reactance;
    reactance_part part = reactance_component(reactance, freq_mhz);
    result.reactance_ohms = reactance;
    result.inductance_uh = part.inductance_uh;
    result.capacitance_pf = part.capacitance_pf;
    result.at_1km = mom_mv_at_1km(best.field, incident_fld);
    result.at_1mi = field_mile_from_km(result.at_1km);
    // Guards the division: with no grounded field to compare with, the share is 0.
    result.share = grounded_1km > 0.0 ? result.at_1km / grounded_1km : 0.0;
    result.detunes = result.share <= detuned_share;
    return result;
}

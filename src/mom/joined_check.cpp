#include "mom/joined_check.h"

#include "mom/cross_check_steps.h"
#include "mom/skirt_check.h"
#include "mom/worker_pool.h"
#include "process/children.h"

#include <algorithm>
#include <mutex>

namespace {

// A case that can be modelled, with where its result goes.
struct joined_case {
    size_t index;
    double freq;
    std::string name;
    structure_runs runs;
};

// The runs of one structure in a joined deck, in their order.
const char* const run_names[] = {"grounded", "driven", "insulated"};
constexpr size_t runs_per_structure = 3;

void add_structure(std::vector<nec_deck>& decks, const joined_case& c)
{
    nec_deck grounded = structure_deck(c.runs.grounded, c.freq, nec_excitation::plane_wave);
    grounded.sources.push_back({nec_excitation::base_voltage, {}});
    grounded.currents = nec_currents::base;
    nec_deck insulated = structure_deck(c.runs.insulated, c.freq, nec_excitation::plane_wave);
    insulated.currents = nec_currents::none;
    decks.push_back(std::move(grounded));
    decks.push_back(std::move(insulated));
}

// What a run lacks that its deck asked for, as nec_run_checked says it; empty when nothing.
std::string lacking(const nec_output& out, size_t run)
{
    std::string what = std::string(run_names[run]) + " run: ";
    if (out.pattern.size() != 1)
        return what + "nec2c output has " + std::to_string(out.pattern.size()) + " pattern points, not 1";
    if (run == 0 && out.currents.empty())
        return what + "nec2c output has no currents";
    if (run == 1 && !out.has_input)
        return what + "nec2c output has no input impedance";
    return "";
}

// The cases of one deck: as many results as the output holds whole; on a failure, the case it
// came in gets the cause, and the cases after it are run again in a deck of their own.
void run_joined(
    const std::vector<joined_case>& cases, const mom_options& options, std::vector<mom_result>& results)
{
    auto fail = [&](size_t i, const std::string& cause) {
        results[cases[i].index] = cases[i].runs.result;
        results[cases[i].index].error = cause;
    };
    const nec_run_options& nec = options.nec;
    size_t first = 0;
    while (first < cases.size()) {
        // the process is the first case's to the gate: its time-out is that structure's
        const std::string& name = cases[first].name;
        std::string refusal = nec.gate ? nec_run_gate_begin(*nec.gate, name) : "";
        if (!refusal.empty()) {
            // once no run starts any more, none of the cases left will
            bool stopped = !nec_run_gate_stopped(*nec.gate).empty();
            for (size_t last = stopped ? cases.size() : first + 1; first < last; first++)
                fail(first, "grounded run: " + refusal);
            continue;
        }
        std::vector<nec_deck> decks;
        for (size_t i = first; i < cases.size(); i++)
            add_structure(decks, cases[i]);
        nec_text_run run = nec_run_text(nec_joined_text(decks), name, nec);
        if (nec.gate)
            nec_run_gate_end(*nec.gate, name, run.timed_out, nec.time_limit_s);
        nec_runs read = nec_output_runs(run.output);
        size_t whole = std::min(read.runs.size() / runs_per_structure, cases.size() - first);
        std::string cause;
        for (size_t k = 0; k < whole && cause.empty(); k++) {
            const nec_output* outs = &read.runs[k * runs_per_structure];
            for (size_t r = 0; r < runs_per_structure && cause.empty(); r++)
                cause = lacking(outs[r], r);
            const joined_case& c = cases[first + k];
            if (cause.empty())
                results[c.index] = structure_runs_result(
                    c.runs, outs[0], outs[2], outs[1], options.base_loss_ohms, options.coil_q);
            else
                whole = k;
        }
        first += whole;
        if (first == cases.size())
            return;
        // the runs the failed case did give tell which of its runs failed
        if (cause.empty()) {
            size_t given = read.runs.size() - whole * runs_per_structure;
            std::string said = !run.error.empty() ? run.error
                : !read.error.empty()             ? read.error
                                      : "nec2c output ends early (no run-time line): it was cut short";
            cause = std::string(run_names[std::min(given, runs_per_structure - 1)]) + " run: " + said;
        }
        // nothing printed, and in time: the program never ran, and no deck would fare better
        bool never_ran = run.output.empty() && !run.timed_out;
        for (size_t last = never_ran ? cases.size() : first + 1; first < last; first++)
            fail(first, cause);
    }
}

mom_options case_options(const mom_case& c, const mom_options& options)
{
    mom_options own = options;
    own.deck_name = c.deck_name;
    if (c.radius_m)
        own.radius_m = *c.radius_m;
    own.skirt = c.skirt;
    own.physical_wl = c.physical_wl;
    return own;
}

// The cases one by one, three decks each, as mom_cross_check runs them.
void run_separately(const std::vector<mom_case>& cases, const std::vector<joined_case>& ready,
    const mom_options& options, std::vector<mom_result>& results)
{
    for (const joined_case& c : ready)
        results[c.index] = mom_cross_check(cases[c.index].in, case_options(cases[c.index], options));
}

} // namespace

std::vector<mom_result> mom_cross_check_all(const std::vector<mom_case>& cases, const mom_options& options,
    unsigned threads, const std::function<void(size_t)>& done)
{
    std::vector<mom_result> results(cases.size());
    std::vector<joined_case> ready;
    for (size_t i = 0; i < cases.size(); i++) {
        structure_runs runs = structure_runs_for(cases[i].in, case_options(cases[i], options));
        if (runs.result.error.empty())
            ready.push_back({i, cases[i].in.freq, cases[i].deck_name, std::move(runs)});
        else
            results[i] = runs.result;
    }
    if (threads == 0)
        threads = process_usable_cpus();
    // as many to a deck as give every thread one, up to the most one process takes
    size_t per_deck = std::clamp<size_t>((ready.size() + threads - 1) / threads, 1, joined_structures);
    std::vector<std::vector<joined_case>> decks;
    for (size_t i = 0; i < ready.size(); i += per_deck)
        decks.emplace_back(ready.begin() + i, ready.begin() + std::min(ready.size(), i + per_deck));

    size_t finished = cases.size() - ready.size();
    if (done && finished > 0)
        done(finished);
    std::mutex progress;
    bool kept = options.nec.keep_deck != nullptr;
    worker_pool_map(
        decks,
        [&](const std::vector<joined_case>& deck) {
            if (kept) {
                run_separately(cases, deck, options, results);
            } else {
                run_joined(deck, options, results);
                // a skirt's runs are of a geometry of their own, after the joined deck's
                for (const joined_case& c : deck) {
                    mom_options own = case_options(cases[c.index], options);
                    mom_result& r = results[c.index];
                    if (own.skirt && r.error.empty())
                        r.skirt = skirt_check(mom_wire_wl(cases[c.index].in, own), c.freq,
                            c.runs.incident_fld, r.grounded.at_1km, *own.skirt, own);
                }
            }
            std::lock_guard lock(progress);
            finished += deck.size();
            if (done)
                done(finished);
            return true;
        },
        threads);
    return results;
}

/*
 * Decides under one mutex whether a nec2c run may start, and learns from how each one ended. A
 * begin that returns empty must be matched by one end, a refused one by none. `in_a_row` goes back
 * to 0 when a run ends without a time-out, but a structure in `timed_out` stays there.
 */
#include "mom/nec_run_gate.h"

#include <cstdio>

std::string nec_run_gate_begin(nec_run_gate& gate, const std::string& structure)
{
    std::unique_lock lock(gate.lock);
    gate.run_ended.wait(
        lock, [&] { return !gate.stopped.empty() || gate.in_a_row == 0 || gate.running == 0; });
    if (!gate.stopped.empty())
        return gate.stopped;
    // Tested after the wait, since the run waited for may have been of this same structure.
    if (gate.timed_out.count(structure) > 0)
        return "not run: an earlier run of this structure took too long";
    gate.running++;
    return "";
}

void nec_run_gate_end(nec_run_gate& gate, const std::string& structure, bool timed_out, double time_limit_s)
{
    {
        std::lock_guard lock(gate.lock);
        gate.running--;
        if (!timed_out) {
            gate.in_a_row = 0;
        } else {
            gate.timed_out.insert(structure);
            if (++gate.in_a_row >= nec_run_gate_most_time_outs && gate.stopped.empty()) {
                char limit[32];
                std::snprintf(limit, sizeof limit, "%g", time_limit_s);
                gate.stopped = "not run: " + std::to_string(gate.in_a_row) +
                    " nec2c runs in a row took longer than " + limit + " s, so no more are started";
            }
        }
    }
    // Wakes every waiter to test again; after a time-out the first one through raises `running`,
    // and the others go back to waiting.
    gate.run_ended.notify_all();
}

std::string nec_run_gate_stopped(nec_run_gate& gate)
{
    std::lock_guard lock(gate.lock);
    return gate.stopped;
}

void nec_run_gate_stop(nec_run_gate& gate, const std::string& cause)
{
    {
        std::lock_guard lock(gate.lock);
        gate.stopped = cause;
    }
    gate.run_ended.notify_all();
}

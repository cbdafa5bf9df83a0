// What the nec2c runs of one program run share, so that a hung nec2c costs one time limit a
// structure and a few in all, not one a run: a structure whose run took too long has its other
// runs skipped, and after nec_run_gate_most_time_outs time-outs in a row no run starts. While
// the last run to end took too long, runs go one at a time, so that a nec2c that hangs on every
// deck costs one time limit even when runs go side by side.
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

constexpr int nec_run_gate_most_time_outs = 3;

struct nec_run_gate {
    std::mutex lock;
    std::condition_variable run_ended;
    std::set<std::string> timed_out; // the structures, by name
    int in_a_row = 0;
    int running = 0;
    std::string stopped; // why no run starts; empty while they do
};

// Why a run of `structure` does not start; empty when it may, and then it counts as running
// until nec_run_gate_end. Waits while the last run to end took too long and another still runs.
std::string nec_run_gate_begin(nec_run_gate& gate, const std::string& structure);

// Counts how a run of `structure` ended.
void nec_run_gate_end(nec_run_gate& gate, const std::string& structure, bool timed_out, double time_limit_s);

// Why no run starts any more, empty while they do.
std::string nec_run_gate_stopped(nec_run_gate& gate);

// No run starts from now on, for `cause`.
void nec_run_gate_stop(nec_run_gate& gate, const std::string& cause);

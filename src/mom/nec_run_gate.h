// What the nec2c runs of one program run share, so that a hung nec2c costs one time limit a
// structure and a few in all, not one a run: a structure whose run took too long has its other
// runs skipped, and after nec_run_gate_most_time_outs time-outs in a row no run starts.
#pragma once

#include <mutex>
#include <set>
#include <string>

constexpr int nec_run_gate_most_time_outs = 3;

struct nec_run_gate {
    std::mutex lock;
    std::set<std::string> timed_out; // the structures, by name
    int in_a_row = 0;
    std::string stopped; // why no run starts; empty while they do
};

// Why a run of `structure` does not start, empty when it may.
std::string nec_run_gate_refusal(nec_run_gate& gate, const std::string& structure);

// Why no run starts any more, empty while they do.
std::string nec_run_gate_stopped(nec_run_gate& gate);

// No run starts from now on, for `cause`.
void nec_run_gate_stop(nec_run_gate& gate, const std::string& cause);

// Counts how a run of `structure` ended.
void nec_run_gate_record(
    nec_run_gate& gate, const std::string& structure, bool timed_out, double time_limit_s);

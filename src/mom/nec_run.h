#pragma once

#include "mom/deck.h"
#include "mom/deck_keeper.h"
#include "mom/nec_output.h"
#include "mom/nec_run_gate.h"

#include <memory>
#include <string>

struct nec_run_options {
    // the program looked up on PATH
    std::string program = "nec2c";
    double time_limit_s = 30.0;
    // when set, the deck and nec2c's output are kept there as NAME.nec and NAME.out
    std::shared_ptr<const deck_keeper> keep_deck;
    // shared by the runs of one program run; without it every run starts
    std::shared_ptr<nec_run_gate> gate;
};

// Why `program` cannot be run: it is not on PATH. Empty when it is there. Looked up once before
// the first structure, so that a missing nec2c is said once, not once a run.
std::string nec_run_find(const std::string& program);

// nec2c's output for a deck's text, or the cause it has none; a run that failed keeps what it
// printed, such as the runs of a joined deck before a faulty card. The gate is the caller's.
struct nec_text_run {
    std::string error;
    std::string output;
    bool timed_out;
};
nec_text_run nec_run_text(
    const std::string& deck_text, const std::string& name, const nec_run_options& options);

// Runs nec2c on the deck in a private directory inside the program run's temporary directory,
// removed afterwards, and reads its output. `name` names the kept copies.
nec_output nec_run(const nec_deck& deck, const std::string& name, const nec_run_options& options);

// nec_run, with a cause also when the output lacks what the deck asks for: a pattern point for each
// of its azimuths and, for a deck driven at its base, the input impedance. The cause starts with
// "WHAT run: "; the kept copies are named PREFIX-WHAT. PREFIX names the structure to the gate.
nec_output nec_run_checked(
    const nec_deck& deck, const std::string& prefix, const std::string& what, const nec_run_options& options);

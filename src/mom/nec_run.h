#pragma once

#include "mom/deck.h"
#include "mom/nec_output.h"

#include <string>

struct nec_run_options {
    // the program looked up on PATH
    std::string program = "nec2c";
    double time_limit_s = 30.0;
    // when not empty, the deck and nec2c's output are copied here as NAME.nec and NAME.out
    std::string keep_deck_dir;
};

// Runs nec2c on the deck in a private temporary directory, removed afterwards, and reads its output.
// `name` names the kept copies.
nec_output nec_run(const nec_deck& deck, const std::string& name, const nec_run_options& options);

// nec_run, with a cause also when the output lacks what the deck asks for: a pattern point for each
// of its azimuths and, for a deck driven at its base, the input impedance. The cause starts with
// "WHAT run: "; the kept copies are named PREFIX-WHAT.
nec_output nec_run_checked(
    const nec_deck& deck, const std::string& prefix, const std::string& what, const nec_run_options& options);

// The command line: the calculation screen without arguments, or one of the modes that
// print and end.
#pragma once

// What main does after the command line is read.
struct cli_request {
    bool run_screen; // start the calculation screen
    bool no_bell;    // with its bell silenced
    int status;      // otherwise, the exit status of the mode that ran
};

cli_request cli_main(int argc, char** argv);

// One mode of the command line, as cli_main lists and runs it.
#pragma once

#include <string>

namespace CLI {
class App;
}

struct cli_mode {
    const char* name;
    std::string help;   // its line in `kelmovix --help`
    const char* footer; // the end of its own --help: its examples, at most 80 columns wide
    // Adds the mode's options to its subcommand, bound to the mode's own values, which it
    // sets back to their defaults first.
    void (*add_options)(CLI::App& mode);
    // Runs the mode on the values its options read; returns the exit status.
    int (*run)();
    // True when the run the options ask for starts no child and writes nothing but standard
    // output, so that an interrupt has nothing to clean up; null where that is never so.
    bool (*runs_alone)() = nullptr;
};

// `kelmovix estimate`: one structure, as a report or JSON, with the cross-check when asked.
#pragma once

namespace CLI {
class App;
}

void estimate_mode_add_options(CLI::App& mode);
// Returns the exit status: 0, 1 when the cross-check failed, 2 for a usage or input error.
int estimate_mode_run();
// Without the cross-check an estimate starts no child and writes no file.
bool estimate_mode_runs_alone();

// `kelmovix batch`: a CSV file of structures, from a file or standard input, to a file or
// standard output.
#pragma once

namespace CLI {
class App;
}

void batch_mode_add_options(CLI::App& mode);
// Returns the exit status of run_batch, or 2 when a file cannot be opened or closed.
int batch_mode_run();

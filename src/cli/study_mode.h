// `kelmovix study`: a directional array (or one tower) modelled alone and with the structures near
// it, against its standard pattern (or the 2 dB of a non-directional station).
#pragma once

namespace CLI {
class App;
}

void study_mode_add_options(CLI::App& mode);
// Returns the exit status: 0 when the study ran, whatever its verdict; 1 when a model or the plot
// failed; 2 for a usage or input error.
int study_mode_run();

// `kelmovix study`: a directional array (or one tower) modelled alone and with the structures near
// it, against its standard pattern (or the 2 dB of a non-directional station).
#pragma once

#include "cli/mode.h"

cli_mode study_mode();

// `kelmovix near`: from the FCC's ASR and AM data, the registered structures near a station,
// the stations whose 1.30002 distance reaches a site, or every pair nationwide.
#pragma once

#include "cli/mode.h"

cli_mode near_mode();

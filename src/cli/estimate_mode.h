// `kelmovix estimate`: one structure, as a report or JSON, with the cross-check when asked.
#pragma once

#include "cli/mode.h"

cli_mode estimate_mode();

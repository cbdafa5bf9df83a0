// `kelmovix batch`: a CSV file of structures, from a file or standard input, to a file or
// standard output.
#pragma once

#include "cli/mode.h"

cli_mode batch_mode();

// The options of a study's station, shared by `study` and `batch --study`.
#pragma once

#include "cases/study_station.h"

namespace CLI {
class App;
}

// The options; with `freq`, --freq too (the batch takes the frequency from each row).
void study_station_flags_add(CLI::App& mode, study_station_flags& flags, bool freq);

// Generated FCC files of nationwide size in the real layouts, for the near bench: the ASR's
// RA.dat, CO.dat and EN.dat and LMS's gis_* AM tables, positions over the contiguous states.
#pragma once

#include <string>

struct near_data_size {
    int structures = 200000;
    int antenna_systems = 10000;
    double directional_share = 0.3; // each with 2 to 6 towers
};

// Writes DIR/asr and DIR/lms.
void near_data_write(const std::string& dir, const near_data_size& size);

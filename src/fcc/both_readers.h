// The ASR and the AM tables of one run read together.
#pragma once

#include "fcc/records.h"

#include <string>

namespace fcc {

struct fcc_data {
    asr_data asr;
    am_data am;
};

// read_asr (none when `asr` is empty) and read_am, the AM side on a thread of its own: its
// move to NAD83 waits on PROJ's processes, which then take a second CPU where there is one
// while the ASR is read. Throws the ASR's input_error first, as read one after the other.
fcc_data read_asr_and_am(const std::string& asr, const asr_read_options& asr_options, const std::string& am,
    const am_read_options& am_options);

} // namespace fcc

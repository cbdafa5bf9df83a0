// libFuzzer target: the study's own tables (towers, augmentations, structures) on the fuzzer's
// bytes, which the batch's CSV target does not reach. A broken check aborts, so libFuzzer keeps
// the input.
#include "support/study_tables_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string broken = study_tables_check(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

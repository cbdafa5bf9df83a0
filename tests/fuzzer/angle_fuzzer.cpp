// libFuzzer target: the coordinate reader on the fuzzer's bytes, where GeographicLib's DMS
// decoder once crashed. A broken check aborts, so libFuzzer keeps the input.
#include "support/angle_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string broken = angle_check(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer target: the whole program, from its outer cycle, with the fuzzer's bytes
// as the keys typed. Any broken check aborts, so libFuzzer keeps the input.
#include "support/program_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string broken = run_checked(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

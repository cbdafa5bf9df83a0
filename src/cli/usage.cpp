#include "cli/usage.h"

#include <cstdio>

int usage_error(const std::string& message)
{
    std::fprintf(stderr, "kelmovix: %s\nRun kelmovix --help for the modes and options.\n", message.c_str());
    return 2;
}

/*
 * Prints an error as one stderr message, limited in length by message_limit, and returns 2 for the
 * caller to pass on as its status.
 */
#include "cli/usage.h"

#include "formats/visible_text.h"

#include <cstdio>

int usage_error(const std::string& message)
{
    // The parser's own messages echo what was typed.
    std::fprintf(stderr, "kelmovix: %s\nRun kelmovix --help for the modes and options.\n",
        visible_text(message, message_limit).c_str());
    return 2;
}

int input_error(const std::string& message)
{
    std::fprintf(stderr, "kelmovix: %s\n", visible_text(message, message_limit).c_str());
    return 2;
}

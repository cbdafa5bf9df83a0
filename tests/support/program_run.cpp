/*
 * Runs the main loop to one of two ends: a normal return gives true, while session_ended, thrown
 * out through the program, gives false.
 */
#include "support/program_run.h"

#include "app/main_loop.h"
#include "platform/backend.h"
#include "platform/scripted.h"

std::string extended(unsigned char scan)
{
    // Built by count, because a string made from a literal would stop at the zero byte.
    return std::string(1, '\0') + static_cast<char>(scan);
}

bool run_program(const std::string& keys, void (*on_wait)())
{
    scripted_start(keys);
    scripted_on_wait(on_wait);
    return run_started_program();
}

bool run_started_program()
{
    try {
        kelmovix_main();
    } catch (const session_ended&) {
        return false;
    }
    return true;
}

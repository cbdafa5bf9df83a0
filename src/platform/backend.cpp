/*
 * Keeps the caller's pointer, so use_backend must come before current_backend.
 */
#include "platform/backend.h"

namespace {
const console_backend* active = nullptr;
}

void use_backend(const console_backend* backend)
{
    active = backend;
}

const console_backend& current_backend()
{
    return *active;
}

/*
 * Hands each file call to the backend in use and returns its result unchanged.
 */
#include "platform/file_output.h"

#include "platform/backend.h"

bool file_open(const char* name)
{
    return current_backend().file_open(name);
}

bool file_write_byte(unsigned char byte)
{
    return current_backend().file_write_byte(byte);
}

bool file_close()
{
    return current_backend().file_close();
}

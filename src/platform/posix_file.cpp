#include "platform/posix_file.h"

#include "files/atomic_file.h"

namespace {

// All the waiting one save may do on a device or pipe that stops taking bytes.
constexpr int write_time_limit_ms = 5000;

struct open_save {
    atomic_file file;
    bool write_failed = false;
};

open_save out;

} // namespace

bool posix_file_open(const char* name)
{
    out.write_failed = false;
    return out.file.open(name, write_time_limit_ms) == 0;
}

bool posix_file_write_byte(unsigned char byte)
{
    char c = static_cast<char>(byte);
    if (out.file.write(&c, 1) == 0)
        return true;
    out.write_failed = true;
    return false;
}

bool posix_file_close()
{
    // The failed write was told already; the target stays as it was.
    if (out.write_failed) {
        out.file.abandon();
        return true;
    }
    return out.file.commit() == 0;
}

void posix_file_abandon()
{
    out.file.abandon();
}

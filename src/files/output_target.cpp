/*
 * Passes text on to an atomic_file and keeps the first errno that its open, write or commit
 * returns. That kept error makes later writes do nothing, and finish turns it into the message.
 * Each output therefore runs open or use_descriptor, then writes, then finish.
 */
#include "files/output_target.h"

#include "formats/visible_text.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char standard_output_name[] = "standard output";

std::string cannot_write(const std::string& name, int error)
{
    return "cannot write " + name + ": " + std::strerror(error);
}

} // namespace

std::string output_target::open(const std::string& name)
{
    error_ = 0;
    if (name == "-") {
        use_descriptor(STDOUT_FILENO, standard_output_name);
        return "";
    }
    // The printable form serves only messages; the file is opened under the name as given.
    name_ = visible_text(name, message_limit);
    error_ = file_.open(name.c_str());
    return error_ == 0 ? "" : cannot_write(name_, error_);
}

void output_target::use_descriptor(int fd, const std::string& name)
{
    file_.use_descriptor(fd);
    name_ = name;
    error_ = 0;
}

bool output_target::write(std::string_view text)
{
    if (error_ == 0)
        error_ = file_.write(text.data(), text.size());
    return error_ == 0;
}

std::string output_target::finish()
{
    if (error_ != 0) {
        // Removes the temporary file now, not at the next open or the destructor.
        file_.abandon();
        return cannot_write(name_, error_);
    }
    error_ = file_.commit();
    return error_ == 0 ? "" : cannot_write(name_, error_);
}

bool write_standard_output(std::string_view text)
{
    output_target out;
    // Both results can be dropped: "-" gives no message, and finish reports a failed write.
    out.open("-");
    out.write(text);
    std::string failure = out.finish();
    if (!failure.empty())
        std::fprintf(stderr, "kelmovix: %s\n", failure.c_str());
    return failure.empty();
}

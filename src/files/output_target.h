// Where a mode writes a result: standard output, or a named file that replaces what was
// there only once every byte is written. A refused, failed or interrupted run leaves the
// old file as it was.
#pragma once

#include "files/atomic_file.h"

#include <string>
#include <string_view>

class output_target {
public:
    // "-" is standard output. Returns "" or the message: "cannot write NAME: why".
    std::string open(const std::string& name);
    // Writes to `fd`, which stays open, named `name` in messages.
    void use_descriptor(int fd, const std::string& name);
    // False once any write failed; after that nothing more is written.
    bool write(std::string_view text);
    // Puts a file in place; "" or the message for the first failure.
    std::string finish();
    bool failed() const { return error_ != 0; }
    // Opened and neither put in place nor abandoned yet.
    bool is_open() const { return file_.is_open(); }

private:
    atomic_file file_;
    std::string name_;
    int error_ = 0;
};

// Writes the whole of `text` to standard output; false, with the message on standard
// error, when it did not arrive.
bool write_standard_output(std::string_view text);

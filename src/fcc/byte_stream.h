// The bytes of one table file, from a directory or from a member of a zip, read in
// pieces so that no file is ever held whole.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>

namespace fcc {

class byte_stream {
public:
    virtual ~byte_stream() = default;
    // Up to `size` bytes into `to`; 0 at the end. Throws input_error when reading fails.
    virtual std::size_t read(char* to, std::size_t size) = 0;
};

// The table files a directory or a zip holds: each file's name without its directory,
// in lower case, as "ra.dat". In a directory, "x.zip" stands for the table "x.dat" it
// holds, as the FCC hands out CDBS's tables. Throws input_error when `path` is neither
// or cannot be read.
std::set<std::string> table_files(const std::string& path);

// Calls `read` with the stream of each of `wanted` (lower-case names as table_files gives
// them) that `path` holds, and with a name for messages: "DIR/RA.dat" or
// "r_tower.zip:RA.dat". Throws input_error for a zip that lacks one.
void read_table_files(const std::string& path, const std::set<std::string>& wanted,
    const std::function<void(const std::string& table, const std::string& file, byte_stream&)>& read);

} // namespace fcc

/*
 * Finds table files by lower-case name in a directory or a zip and lends their bytes to a callback
 * as a byte_stream. Plain files are read through POSIX calls and zip members through libarchive. A
 * zip is walked once from front to back, so its tables come in the order the archive holds them,
 * while a directory's come in the sorted order of `wanted`. A stream lives only for the duration
 * of the callback and must not be kept. Failures to open, list or read are thrown as input_error,
 * with the path or member named.
 */
#include "fcc/byte_stream.h"

#include "fcc/records.h"
#include "formats/letter_case.h"
#include "formats/visible_text.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fcc {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t archive_block = 64 * 1024;

// A member's name without the folders a zip may put it in.
std::string base_name(const std::string& member)
{
    // "tables/RA.dat" gives "RA.dat"; a name without a slash is returned whole.
    std::size_t slash = member.find_last_of('/');
    return slash == std::string::npos ? member : member.substr(slash + 1);
}

class file_stream : public byte_stream {
public:
    explicit file_stream(const std::string& path) : path_(path)
    {
        // O_CLOEXEC keeps the descriptor from being inherited by programs the process starts while
        // the file is open.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw input_error(
                visible_text(path, message_limit) + ": cannot be opened: " + std::strerror(errno));
    }
    ~file_stream() override { ::close(fd_); }
    // The object owns its descriptor, and a copy would close the same one a second time.
    file_stream(const file_stream&) = delete;
    file_stream& operator=(const file_stream&) = delete;

    std::size_t read(char* to, std::size_t size) override
    {
        // Repeats only when a signal interrupted the call before any byte was read. A read shorter
        // than `size` is passed on as it is, and only 0 means the end.
        for (;;) {
            ssize_t got = ::read(fd_, to, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw input_error(
                    visible_text(path_, message_limit) + ": cannot be read: " + std::strerror(errno));
        }
    }

private:
    std::string path_;
    int fd_ = -1;
};

// Lets unique_ptr free the archive on each way out, exceptions included.
struct archive_closer {
    void operator()(archive* zip) const { archive_read_free(zip); }
};
using archive_handle = std::unique_ptr<archive, archive_closer>;

std::string archive_problem(const std::string& path, archive* zip)
{
    // libarchive may have no message to give, hence the fallback. The text belongs to the archive,
    // so it has to be copied into the message while the handle is still alive.
    const char* said = archive_error_string(zip);
    return visible_text(path, message_limit) + ": not a readable zip file (" +
        visible_text(said ? said : "unknown fault", message_limit) + ")";
}

archive_handle open_zip(const std::string& path)
{
    archive_handle zip(archive_read_new());
    if (!zip)
        throw input_error(visible_text(path, message_limit) + ": no memory to read it");
    archive_read_support_format_zip(zip.get());
    if (archive_read_open_filename(zip.get(), path.c_str(), archive_block) != ARCHIVE_OK)
        throw input_error(archive_problem(path, zip.get()));
    return zip;
}

class member_stream : public byte_stream {
public:
    // Borrows the archive and reads whichever member it currently stands at, so it is valid only
    // until the next header is read.
    member_stream(archive* zip, std::string file) : zip_(zip), file_(std::move(file)) { }

    std::size_t read(char* to, std::size_t size) override
    {
        la_ssize_t got = archive_read_data(zip_, to, size);
        if (got < 0)
            throw input_error(visible_text(file_, message_limit) + ": cannot be read (" +
                visible_text(archive_error_string(zip_) ? archive_error_string(zip_) : "unknown fault",
                    message_limit) +
                "): the zip is damaged or cut short");
        return static_cast<std::size_t>(got);
    }

private:
    archive* zip_;
    std::string file_;
};

// Calls `visit` with each member's lower-case base name and its original name.
void for_each_member(const std::string& path,
    const std::function<void(archive*, const std::string& table, const std::string& member)>& visit)
{
    archive_handle zip = open_zip(path);
    for (;;) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(zip.get(), &entry);
        if (status == ARCHIVE_EOF)
            return;
        // A warning still leaves a usable entry, so the walk goes on; any other status ends it.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            throw input_error(archive_problem(path, zip.get()));
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        const char* name = archive_entry_pathname(entry);
        std::string member = name ? name : "";
        // The callback need not read the member: the next header call skips whatever data is left.
        visit(zip.get(), lower_case(base_name(member)), member);
    }
}

bool is_directory(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a directory counts as one. A path that exists but
    // is no directory is later opened as a zip.
    if (::stat(path.c_str(), &status) != 0)
        throw input_error(visible_text(path, message_limit) + ": cannot be read: " + std::strerror(errno));
    return S_ISDIR(status.st_mode);
}

// A directory's files by lower-case name, each with its path.
std::map<std::string, std::string> directory_files(const std::string& path)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file(error))
            files.emplace(lower_case(entry->path().filename().string()), entry->path().string());
    if (error)
        throw input_error(visible_text(path, message_limit) + ": cannot be listed: " + error.message());
    return files;
}

// "x.zip" for "x.dat": the zip the FCC puts one table in.
std::string table_zip(const std::string& table)
{
    // "ra.dat" gives "ra.zip"; a table not ending in ".dat" has no such zip.
    return table.ends_with(".dat") ? table.substr(0, table.size() - 4) + ".zip" : "";
}

void read_members(const std::string& path, const std::set<std::string>& wanted,
    const std::function<void(const std::string& table, const std::string& file, byte_stream&)>& read)
{
    std::string zip_name = fs::path(path).filename().string();
    std::set<std::string> found;
    for_each_member(path, [&](archive* zip, const std::string& table, const std::string& member) {
        // If two folders of the zip hold the same table, only the first is read, because the
        // second insert fails.
        if (!wanted.count(table) || !found.insert(table).second)
            return;
        member_stream stream(zip, zip_name + ":" + member);
        read(table, zip_name + ":" + member, stream);
    });
    // Known only after the whole zip has been walked, so `read` may already have run for other
    // tables when this throws.
    for (const std::string& table : wanted)
        if (!found.count(table))
            throw input_error(visible_text(path, message_limit) + ": holds no " + table);
}

} // namespace

std::set<std::string> table_files(const std::string& path)
{
    std::set<std::string> names;
    if (is_directory(path)) {
        for (const auto& [name, file] : directory_files(path)) {
            names.insert(name);
            // The zip is not opened here; its table is inferred from its name. Both names are
            // listed, "ra.zip" and "ra.dat".
            if (name.ends_with(".zip"))
                names.insert(name.substr(0, name.size() - 4) + ".dat");
        }
        return names;
    }
    for_each_member(
        path, [&](archive*, const std::string& table, const std::string&) { names.insert(table); });
    return names;
}

void read_table_files(const std::string& path, const std::set<std::string>& wanted,
    const std::function<void(const std::string& table, const std::string& file, byte_stream&)>& read)
{
    if (!is_directory(path)) {
        read_members(path, wanted, read);
        return;
    }
    std::map<std::string, std::string> files = directory_files(path);
    for (const std::string& table : wanted) {
        // A plain file is preferred to a zip of the same table. A table with neither is passed
        // over without an error, so a caller that needs it must check table_files first.
        if (auto plain = files.find(table); plain != files.end()) {
            file_stream stream(plain->second);
            read(table, plain->second, stream);
        } else if (auto zip = files.find(table_zip(table)); zip != files.end()) {
            read_members(zip->second, {table}, read);
        }
    }
}

} // namespace fcc

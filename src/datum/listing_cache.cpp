/*
 * Answers from a listing file when it fits the installation, and otherwise runs the search and
 * stores its result. Failures of the cache never reach the caller; they only cost another search.
 */
#include "datum/listing_cache.h"

#include "datum/listing.h"
#include "files/atomic_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const char cache_name[] = "nad27-to-nad83-operations";
// Far above a listing's size (a few kB), so that a stray large file is never read whole.
constexpr std::uintmax_t most_cache_bytes = 1 << 20;

std::optional<std::vector<datum_operation>> read_cache(const std::string& path, const std::string& installation)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file ends here too, since its size cannot be read.
    if (error || size > most_cache_bytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open is neither good nor at its end, so it is refused here.
    if (!in.good() && !in.eof())
        return std::nullopt;
    return read_listing(text, installation);
}

void write_cache(const std::string& dir, const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return;
    atomic_file file;
    // The commit comes only after the whole text was written without error, so a partial listing
    // does not replace an earlier one.
    if (file.open(path.c_str()) == 0 && file.write(text.data(), text.size()) == 0)
        file.commit();
}

} // namespace

std::vector<datum_operation> cached_operations(const std::string& dir, const std::string& installation,
    const std::function<std::vector<datum_operation>()>& search)
{
    if (dir.empty())
        return search();
    std::string path = (std::filesystem::path(dir) / cache_name).string();
    if (std::optional<std::vector<datum_operation>> ops = read_cache(path, installation))
        return *ops;
    std::vector<datum_operation> ops = search();
    write_cache(dir, path, listing_text(installation, ops));
    return ops;
}

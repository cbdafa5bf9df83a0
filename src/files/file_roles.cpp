#include "files/file_roles.h"

#include "formats/visible_text.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What a file is, to tell whether two names lead to it: a regular file by its device and inode,
// a file not there yet by the path it would be made at, anything else by nothing.
struct file_identity {
    enum { none, existing, absent } kind = none;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;

    bool is(const file_identity& other) const
    {
        if (kind == none || kind != other.kind)
            return false;
        return kind == existing ? device == other.device && inode == other.inode : path == other.path;
    }
};

file_identity of_stat(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return {};
    return {.kind = file_identity::existing, .device = st.st_dev, .inode = st.st_ino, .path = ""};
}

// Where a file not there yet would be made: through the links that lead on from its name, as the
// writer follows them, and its folder as it truly is.
std::string made_at(fs::path path)
{
    std::error_code ec;
    // Links lead on at most this far, as the kernel's own limit on a path's links.
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return (ec ? path : resolved).lexically_normal().string();
}

file_identity identity(const std::string& name, int standard_fd)
{
    struct stat st;
    if (name == "-")
        return fstat(standard_fd, &st) == 0 ? of_stat(st) : file_identity{};
    if (stat(name.c_str(), &st) == 0)
        return of_stat(st);
    return {.kind = file_identity::absent, .device = 0, .inode = 0, .path = made_at(name)};
}

// Whether an existing output lies in a directory read as input, whose files are the input's too.
bool in_input_directory(const std::string& output, const std::string& input)
{
    struct stat directory, file, parent;
    if (output == "-" || input == "-" || stat(input.c_str(), &directory) != 0 ||
        !S_ISDIR(directory.st_mode) || stat(output.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    std::string folder = fs::path(made_at(output)).parent_path().string();
    return stat(folder.c_str(), &parent) == 0 && parent.st_dev == directory.st_dev &&
        parent.st_ino == directory.st_ino;
}

// How a message names an output.
std::string subject(const file_role& role)
{
    if (role.name == "-")
        return "standard output";
    std::string name = visible_text(role.name, message_limit);
    return role.option.empty() ? name : role.option + " " + name;
}

// Standard input, where it is a file, is the input file too.
std::string input_text(const file_role& role)
{
    return role.option.empty() ? "the input file" : "the " + role.option + " file";
}

} // namespace

std::string file_roles_clash(const std::vector<file_role>& inputs, const std::vector<file_role>& outputs)
{
    std::vector<file_identity> read;
    for (const file_role& input : inputs)
        read.push_back(identity(input.name, STDIN_FILENO));
    std::vector<file_identity> written;
    for (const file_role& output : outputs) {
        file_identity file = identity(output.name, STDOUT_FILENO);
        for (std::size_t i = 0; i < read.size(); ++i)
            if (file.is(read[i]))
                return subject(output) + " is " + input_text(inputs[i]) + ": give another name";
        for (const file_role& input : inputs)
            if (in_input_directory(output.name, input.name))
                return subject(output) + " is in the " + (input.option.empty() ? "input" : input.option) +
                    " directory: give another name";
        for (std::size_t i = 0; i < written.size(); ++i)
            if (file.is(written[i]))
                return subject(output) + " is also " + subject(outputs[i]) +
                    ": give each output a name of its own";
        written.push_back(file);
    }
    return "";
}

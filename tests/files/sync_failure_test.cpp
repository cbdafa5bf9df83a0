// The atomic writer's sync decides the commit: a disk that fails at fsync must leave the old
// file whole and report the error. fsync and access are replaced here for the whole test
// program, since the program itself is linked statically and takes no LD_PRELOAD.
#include "files/atomic_file.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

bool sync_fails = false;
// Without /proc/self/fd to name it by, the writer falls back to a named temporary file.
bool hide_descriptor_paths = false;

std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* listing = opendir(dir.c_str());
    while (dirent* entry = readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(listing);
    return names;
}

} // namespace

extern "C" int fsync(int fd)
{
    if (sync_fails) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int access(const char* path, int mode)
{
    if (hide_descriptor_paths && std::strncmp(path, "/proc/self/fd/", 14) == 0) {
        errno = ENOENT;
        return -1;
    }
    return static_cast<int>(syscall(SYS_faccessat, AT_FDCWD, path, mode));
}

struct sync_case {
    const char* label;
    bool unnamed; // an O_TMPFILE file, else a hidden .NAME.XXXXXX beside the target
};
void PrintTo(const sync_case& c, std::ostream* out)
{
    *out << c.label;
}

class AtomicFileSync : public ::testing::TestWithParam<sync_case> {
protected:
    void SetUp() override { dir = make_temp_dir(); }
    void TearDown() override
    {
        sync_fails = false;
        hide_descriptor_paths = false;
        remove_dir(dir);
    }
    std::string dir;
};

TEST_P(AtomicFileSync, AFailedSyncKeepsTheOldFileAndReportsTheError)
{
    std::string target = dir + "/out.csv";
    std::ofstream(target) << "old contents\n";
    hide_descriptor_paths = !GetParam().unnamed;

    atomic_file file;
    ASSERT_EQ(file.open(target.c_str()), 0);
    ASSERT_EQ(file.write("new contents\n", 13), 0);
    // The path under test is the one taken: only the fallback shows a name before the commit.
    EXPECT_EQ(names_in(dir).size(), GetParam().unnamed ? 1u : 2u);
    sync_fails = true;

    EXPECT_EQ(file.commit(), EIO);
    EXPECT_EQ(read_file(target), "old contents\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"out.csv"});
}

TEST_P(AtomicFileSync, ASyncedCommitReplacesTheFile)
{
    std::string target = dir + "/out.csv";
    std::ofstream(target) << "old contents\n";
    hide_descriptor_paths = !GetParam().unnamed;

    atomic_file file;
    ASSERT_EQ(file.open(target.c_str()), 0);
    ASSERT_EQ(file.write("new contents\n", 13), 0);

    EXPECT_EQ(file.commit(), 0);
    EXPECT_EQ(read_file(target), "new contents\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"out.csv"});
}

INSTANTIATE_TEST_SUITE_P(BothTemporaryFiles, AtomicFileSync,
    ::testing::Values(sync_case{"unnamed", true}, sync_case{"named", false}),
    [](const auto& info) { return std::string(info.param.label); });

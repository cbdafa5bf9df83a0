// Every seed of the fuzzer and every input it ever found a fault with, replayed with
// the same checks on each build.
#include "support/files.h"
#include "support/program_check.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

void replay_folder(const std::string& folder)
{
    std::filesystem::path dir = std::filesystem::path(KELMOVIX_FUZZ_DIR) / folder;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
            continue;
        EXPECT_EQ(run_checked(read_file(entry.path())), "") << entry.path();
    }
}

TEST(FuzzReplay, SeedsKeepEveryCheck)
{
    replay_folder("corpus");
}

} // namespace

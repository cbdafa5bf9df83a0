// Every seed of the fuzzer and every input it ever found a fault with, replayed with
// the same checks on each build.
#include "support/angle_check.h"
#include "support/csv_check.h"
#include "support/fcc_check.h"
#include "support/files.h"
#include "support/program_check.h"
#include "support/study_tables_check.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The check returns an empty string when all holds, else what broke. A folder that is missing
// fails the test instead of passing with nothing replayed.
void replay_folder(const std::string& folder, std::string (*check)(const std::string&))
{
    std::filesystem::path dir = std::filesystem::path(KELMOVIX_FUZZ_DIR) / folder;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Subfolders are not entered, and names that begin with a dot are passed over, so such
        // files are not taken for inputs.
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
            continue;
        // EXPECT lets the loop go on after a failure, so one run names each input that breaks a
        // check.
        EXPECT_EQ(check(read_file(entry.path())), "") << entry.path();
    }
}

TEST(FuzzReplay, SeedsKeepEveryCheck)
{
    replay_folder("corpus", run_checked);
}

TEST(FuzzReplay, CsvSeedsKeepEveryCheck)
{
    replay_folder("csv_corpus", csv_check);
}

TEST(FuzzReplay, AngleSeedsKeepEveryCheck)
{
    replay_folder("angle_corpus", angle_check);
}

TEST(FuzzReplay, FccSeedsKeepEveryCheck)
{
    replay_folder("fcc_corpus", fcc_check);
}

TEST(FuzzReplay, StudyTablesSeedsKeepEveryCheck)
{
    replay_folder("study_tables_corpus", study_tables_check);
}

} // namespace

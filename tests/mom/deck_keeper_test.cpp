// The directory of kept decks: opened once, refused when another user could plant names in it,
// and written without following what was planted.
#include "mom/deck_keeper.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The expected refusal text below spells this number out, so the two change together. Giving a
// file to this user takes root, so the cases that need it are dropped in other runs.
constexpr uid_t other_user = 65534;

// A file that cannot be opened reads as "", the same as an empty one.
std::string text_of(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An empty `part` is found in every text, so for accepted directories, whose refusal is "", this
// check holds whatever the error says.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

using DeckKeeper = scratch_dir;

struct directory_case {
    const char* label;
    mode_t mode;
    bool other_owner;    // needs root to arrange
    const char* refusal; // empty: accepted
};

// The sticky bit decides between 01777 and 0777: in a sticky directory users cannot remove or
// rename each other's files, so even another user's is accepted.
TEST_F(DeckKeeper, RefusesADirectoryAnotherUserCouldPlantNamesIn)
{
    const directory_case cases[] = {
        {"own", 0755, false, ""},
        {"own and sticky, open to all", 01777, false, ""},
        {"another user's, sticky and open to all", 01777, true, ""},
        {"another user's", 0755, true, "belongs to another user (uid 65534): give a directory of your own"},
        {"open to all", 0777, false, "can be written by other users"},
        {"open to its group", 0775, false, "can be written by other users"},
    };
    for (const directory_case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.other_owner && geteuid() != 0)
            continue;
        // The label doubles as the directory's name, so labels must be unique and hold no slash.
        fs::path decks = dir / c.label;
        fs::create_directory(decks);
        // The mode is set apart from the creation because the umask would otherwise strip bits
        // such as the group and other write bits under test.
        chmod(decks.c_str(), c.mode);
        if (c.other_owner) {
            ASSERT_EQ(chown(decks.c_str(), other_user, other_user), 0);
        }
        std::string error;
        auto keeper = deck_keeper_open(decks.string(), error);
        EXPECT_EQ(keeper == nullptr, *c.refusal != '\0');
        EXPECT_TRUE(has(error, c.refusal)) << error;
        if (*c.refusal) {
            // rfind with position 0 matches only at the start, so the message must open with the
            // option and the path.
            EXPECT_EQ(error.rfind("--keep-deck " + decks.string() + " ", 0), 0u) << error;
        }
    }

    std::string error;
    // None of the three nested directories exists yet, so opening has to create the parents too.
    EXPECT_NE(deck_keeper_open((dir / "made" / "when" / "missing").string(), error), nullptr) << error;
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(deck_keeper_open((dir / "file").string(), error), nullptr);
    EXPECT_EQ(error.rfind("--keep-deck " + (dir / "file").string() + " is not a directory", 0), 0u) << error;
}

// Said at the start, not after every structure's runs.
TEST_F(DeckKeeper, RefusesADirectoryThatCannotBeWritten)
{
    fs::path decks = dir / "read-only";
    fs::create_directory(decks);
    // Root passes permission bits, so mode 0555 would not stop it; a read-only file system does.
    // Where mounting is not permitted, the test is skipped.
    if (geteuid() == 0) {
        if (mount("tmpfs", decks.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
            GTEST_SKIP() << "no read-only file system can be mounted here";
    } else {
        chmod(decks.c_str(), 0555);
    }
    std::string error;
    auto keeper = deck_keeper_open(decks.string(), error);
    if (geteuid() == 0)
        umount(decks.c_str());
    EXPECT_EQ(keeper, nullptr);
    EXPECT_TRUE(has(error, "cannot be written")) << error;
}

struct planted_case {
    const char* label;
    // A plain function pointer takes only lambdas without captures, hence both paths come as
    // arguments.
    void (*plant)(const fs::path& decks, const fs::path& outside);
    const char* cause;
};

TEST_F(DeckKeeper, NeverWritesThroughWhatWasPlantedInIt)
{
    const planted_case cases[] = {
        {"a link to another file",
            [](const fs::path& decks, const fs::path& outside) {
                std::ofstream(outside) << "precious";
                fs::create_symlink(outside, decks / "structure-grounded.nec");
            },
            "it is a symbolic link, left as it is"},
        {"a link to nowhere",
            [](const fs::path& decks, const fs::path& outside) {
                fs::create_symlink(outside, decks / "structure-grounded.nec");
            },
            "it is a symbolic link, left as it is"},
        {"a FIFO, which would hold the run",
            [](const fs::path& decks, const fs::path&) {
                // Opening a FIFO for writing normally waits for a reader, and none ever comes
                // here.
                mkfifo((decks / "structure-grounded.nec").c_str(), 0644);
            },
            "it is not a regular file, left as it is"},
        {"another user's file",
            [](const fs::path& decks, const fs::path&) {
                fs::path file = decks / "structure-grounded.nec";
                std::ofstream(file) << "theirs";
                // Without root the chown fails and the file is removed, which the loop takes as
                // the sign to skip the case.
                if (chown(file.c_str(), other_user, other_user) != 0)
                    std::remove(file.c_str());
            },
            "it belongs to another user, left as it is"},
    };
    for (const planted_case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path decks = dir / c.label;
        fs::path outside = dir / (std::string(c.label) + " outside");
        fs::create_directory(decks);
        // a sticky directory open to all, as /tmp is: accepted, so each file is checked
        chmod(decks.c_str(), 01777);
        c.plant(decks, outside);
        bool outside_was_there = fs::exists(outside);
        // symlink_status looks at the link itself. A plain exists() would follow the link to
        // nowhere, report nothing there and skip that case.
        if (!fs::exists(fs::symlink_status(decks / "structure-grounded.nec")))
            continue; // another user's file needs root to arrange
        // Only a regular file is read: reading the FIFO would block. For the others `before` stays
        // empty and the last check is passed over.
        std::string before = fs::is_regular_file(fs::symlink_status(decks / "structure-grounded.nec"))
            ? text_of(decks / "structure-grounded.nec")
            : "";
        std::string error;
        auto keeper = deck_keeper_open(decks.string(), error);
        ASSERT_NE(keeper, nullptr) << error;
        EXPECT_EQ(deck_keeper_write(*keeper, "structure-grounded.nec", "GW 1 40\n"),
            "cannot keep structure-grounded.nec in " + decks.string() + ": " + c.cause);
        EXPECT_EQ(fs::exists(outside), outside_was_there) << "a file made through the link";
        if (outside_was_there) {
            EXPECT_EQ(text_of(outside), "precious") << "written through the link";
        }
        if (!before.empty()) {
            EXPECT_EQ(text_of(decks / "structure-grounded.nec"), before);
        }
    }
}

TEST_F(DeckKeeper, ReplacesWhatThisUserWroteBefore)
{
    std::string error;
    auto keeper = deck_keeper_open(dir.string(), error);
    ASSERT_NE(keeper, nullptr) << error;
    EXPECT_EQ(deck_keeper_write(*keeper, "row7-grounded.nec", "a longer first deck\n"), "");
    // The second text is 7 characters against 20, so a write that did not truncate would leave 13
    // old ones behind.
    EXPECT_EQ(deck_keeper_write(*keeper, "row7-grounded.nec", "second\n"), "");
    EXPECT_EQ(text_of(dir / "row7-grounded.nec"), "second\n");
}

} // namespace

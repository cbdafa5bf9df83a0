/*
 * Saves the 80 by 24 form area to files, links, pipes and devices through save_scrn_to_disk and
 * checks the bytes written, the command line, the bells and the pauses. Most tests take the same
 * path: draw_form starts a session whose keys answer the name prompt, screen_text records the
 * expected content, the save runs, and the file and screen are compared with that record. The
 * record is taken before the save, so a save that disturbed the form would be noticed. Fixtures
 * supply a private directory, a pipe guarded by an alarm, or a tiny file system that is already
 * full.
 */
#include "console/console.h"
#include "form/form.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "platform/teletype.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/screen_dump.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const std::string prompt = "SAVE TO <DR:FILENAME.EXT>: ";
const std::string write_error = "!! FILE/DEVICE ERROR !! ";
// 80 cells plus a carriage return and a line feed.
constexpr std::size_t line_bytes = 82;

// A fresh session with the calculation screen drawn and the cursor on the command
// line, as the main menu leaves it; `keys` answer the name prompt.
void draw_form(const std::string& keys)
{
    scripted_start(keys);
    screen_clear();
    draw_calc_screen();
    // Besides blanking row 25 this puts the cursor at its first column, where the save prompt is
    // then printed.
    clr_cmd_line();
}

// What a save of the screen as it is now must write.
std::string screen_text()
{
    // Row 25 is left out, as it holds the prompt and the messages. The result is 24 * 82 = 1968
    // bytes.
    std::string text;
    for (int row = 1; row <= 24; ++row)
        text += row_text(row) + "\r\n";
    return text;
}

// Characters of the saved line for `row`, from column `col`.
std::string saved_at(const std::string& file, int col, int row, int length)
{
    // Rows and columns count from 1: column 3 of row 14 starts at byte 13 * 82 + 2 = 1068.
    return file.substr((row - 1) * line_bytes + (col - 1), length);
}

// Everything a non-blocking reader can take now.
std::string drain(int reader)
{
    std::string received;
    char block[4096];
    ssize_t got;
    // The loop ends on 0 when no writer has the pipe open, and on -1 when a writer does but the
    // pipe is empty. A blocking descriptor would hang in the second case.
    while ((got = read(reader, block, sizeof block)) > 0)
        received.append(block, got);
    return received;
}

// This leaves the cursor behind the text, so callers run clr_cmd_line again before they save.
void stream_at(int col, int row, const char* text)
{
    screen_goto(col, row);
    stream_write(text);
}

// Gives each test a directory of its own, so that a listing shows just what the test and the save
// put there, including any helper file left behind.
class ScreenSave : public ::testing::Test {
protected:
    void SetUp() override { dir = make_temp_dir(); }
    void TearDown() override { remove_dir(dir); }

    std::string path(const std::string& leaf) const { return dir + "/" + leaf; }

    std::set<std::string> dir_entries() const
    {
        // A set makes the comparison independent of the order in which the directory is read.
        // Subdirectories are listed but not entered.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string dir;
};

TEST_F(ScreenSave, MainMenuKeySavesTheFormAsShown)
{
    for (const char* key : {"D", "d"}) {
        SCOPED_TRACE(key);
        const std::string name = path("s.txt");
        EXPECT_FALSE(run_program(key + name + enter));
        // Guards against an empty pass: had the form not been drawn, a file of blanks would still
        // equal the screen.
        ASSERT_NE(row_text(1), padded_row("")) << screen_picture();
        const std::string file = read_file(name);
        EXPECT_EQ(file.size(), 24 * line_bytes);
        EXPECT_EQ(file, screen_text()) << screen_picture();
        // Row 2 of the form is empty, yet its 80 blanks are in the file: trailing blanks are not
        // trimmed.
        EXPECT_EQ(saved_at(file, 1, 2, 80), padded_row(""));
    }
}

TEST_F(ScreenSave, PromptAndEchoReplaceTheMenuInNormalVideo)
{
    EXPECT_FALSE(run_program("Dab c"));
    EXPECT_EQ(row_text(25), padded_row(prompt + "ab c")) << screen_picture();
    for (int col = 1; col <= 80; ++col)
        EXPECT_EQ(attr_at(col, 25), 7) << "column " << col;
    // The prompt is 27 characters long, so the four typed ones fill columns 28 to 31 and the
    // cursor waits in 32.
    EXPECT_EQ(screen_col(), 32);
    EXPECT_EQ(screen_row(), 25);
}

TEST_F(ScreenSave, ValuesAndLocationAreSavedAsPlainCharactersInTheirColumns)
{
    draw_form(path("s.txt") + enter);
    stream_at(3, 14, "    621.37");
    stream_at(43, 14, "1.000");
    stream_at(38, 17, "WATER TOWER, 12 ELM ST");
    stream_at(3, 22, "0.250");
    // Character codes go out as they are in the cell, without any translation.
    screen_goto(80, 24);
    // This is the last cell that gets saved, so it also checks that the final column of the final
    // row is not lost.
    screen_write_at_cursor(0xB1, 7);
    clr_cmd_line();
    const std::string expected = screen_text();

    save_scrn_to_disk();

    const std::string file = read_file(path("s.txt"));
    EXPECT_EQ(file, expected);
    EXPECT_EQ(saved_at(file, 3, 14, 10), "    621.37");
    EXPECT_EQ(saved_at(file, 43, 14, 5), "1.000");
    EXPECT_EQ(saved_at(file, 38, 17, 22), "WATER TOWER, 12 ELM ST");
    EXPECT_EQ(saved_at(file, 3, 22, 5), "0.250");
    // Byte 23 * 82 + 79 = 1965 is column 80 of row 24. The cast is needed because char may be
    // signed, and 0xB1 would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(file[23 * line_bytes + 79]), 0xB1);
}

TEST_F(ScreenSave, SuccessfulSaveIsSilentAndLeavesTheFormAlone)
{
    draw_form(path("s.txt") + enter);
    const std::string before = screen_text();

    save_scrn_to_disk();

    EXPECT_EQ(screen_text(), before);
    EXPECT_EQ(row_text(25), padded_row(""));
    EXPECT_EQ(scripted_bells(), 0);
    EXPECT_TRUE(scripted_delays().empty());
    // The cursor ends on the last cell saved and is not put back on the command line.
    EXPECT_EQ(screen_col(), 80);
    EXPECT_EQ(screen_row(), 24);
}

TEST_F(ScreenSave, SavingTwiceToOneNameKeepsOnlyTheSecondScreen)
{
    const std::string name = path("s.txt");
    // At 3000 bytes the old content is longer than the 1968 of a save, so writing over it without
    // dropping the rest would leave a tail of x.
    std::ofstream(name, std::ios::binary) << std::string(3000, 'x');
    draw_form(name + enter + name + enter);
    save_scrn_to_disk();
    stream_at(38, 17, "SECOND");
    clr_cmd_line();
    const std::string second = screen_text();

    save_scrn_to_disk();

    EXPECT_EQ(read_file(name), second);
    EXPECT_EQ(dir_entries(), std::set<std::string>{"s.txt"});
}

TEST_F(ScreenSave, CancelledNameCreatesNothingAndSaysNothing)
{
    struct cancel_case {
        const char* label;
        std::string keys;
        std::string echoed;
    };
    const std::string name = path("s.txt");
    // A leading blank cancels just as an empty line does, even with a usable name behind it. The
    // echo stays on row 25 in these cases, so the expected text includes it.
    const std::vector<cancel_case> cases = {
        {"Escape after a name", name + escape, name},
        {"Enter on an empty line", enter, ""},
        {"name typed after a blank", " " + name + enter, " " + name},
    };
    for (const cancel_case& c : cases) {
        SCOPED_TRACE(c.label);
        draw_form(c.keys);

        save_scrn_to_disk();

        EXPECT_TRUE(dir_entries().empty());
        EXPECT_EQ(scripted_keys_left(), 0u);
        EXPECT_EQ(scripted_bells(), 0);
        EXPECT_TRUE(scripted_delays().empty());
        EXPECT_EQ(row_text(25), padded_row(prompt + c.echoed));
    }
}

TEST_F(ScreenSave, FileNameIsTheTypedTextWithoutItsBlankFill)
{
    struct name_case {
        const char* label;
        std::string typed;
        std::string leaf;
        int bells;
    };
    // Fills the 24-character field exactly once the directory and the slash are counted.
    const std::string longest(24 - dir.size() - 1, 'n');
    // Typed blanks at the end cannot be told from the fill get_kybrd adds, so both are cut off,
    // while a blank inside the name stays. The temporary directory's path must be short enough to
    // leave room for a leaf within 24 characters.
    const std::vector<name_case> cases = {
        {"blank inside the name", "a b.txt", "a b.txt", 0},
        {"blanks typed at the end", "c.txt  ", "c.txt", 0},
        {"24 characters, the 25th refused", longest + "z", longest, 1},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.label);
        // The directory is emptied between cases, so the listing below holds this case's file
        // alone.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        draw_form(path(c.typed) + enter);
        const std::string expected = screen_text();

        save_scrn_to_disk();

        EXPECT_EQ(dir_entries(), std::set<std::string>{c.leaf});
        EXPECT_EQ(read_file(path(c.leaf)), expected);
        EXPECT_EQ(scripted_bells(), c.bells);
        EXPECT_EQ(row_text(25), padded_row(""));
    }
}

TEST_F(ScreenSave, NameThatCannotBeOpenedShowsTheWholeFieldAndPauses)
{
    // The directory "no" does not exist, so the open fails before anything is written.
    const std::string name = path("no/s.txt");
    draw_form(name + enter);
    const std::string before = screen_text();

    save_scrn_to_disk();

    const std::string notice = "!! CANNOT SAVE TO: " + name + std::string(24 - name.size(), ' ') + " !!";
    // 19 characters of lead-in, the 24-character field with its blanks, and 3 of tail make 46.
    ASSERT_EQ(notice.size(), 46u);
    EXPECT_EQ(row_text(25), padded_row(notice)) << screen_picture();
    EXPECT_EQ(scripted_bells(), 1);
    EXPECT_EQ(scripted_delays(), std::vector<int>{3000});
    EXPECT_TRUE(dir_entries().empty());
    EXPECT_EQ(screen_text(), before);
}

TEST_F(ScreenSave, FailedWritesAreReportedAndKeepTheOldFileButReachAPipe)
{
    // Describes one injected failure. Bytes count from 1, and a count of zero failing bytes leaves
    // the writes alone so that just the close can fail. The sent function turns the undamaged text
    // into what a pipe reader should receive.
    struct failure_case {
        const char* label;
        long first_failing_byte;
        long failing_bytes;
        bool close_fails;
        // What a reader of a pipe gets: the bytes written before the save gave up.
        std::string (*sent)(std::string clean);
        int bells;
    };
    // Byte n of the file is column n of row 1 up to 80; 81 and 82 are its CR and LF.
    const std::vector<failure_case> cases = {
        {"one character: its row is cut short, its line end still written", 5, 1, false,
            [](std::string clean) { return clean.erase(4, 76); }, 1},
        {"lasting from a character: the line end fails too and ends the save", 93, 100000, false,
            [](std::string clean) { return clean.substr(0, 92); }, 2},
        {"carriage return ends the save", 81, 1, false, [](std::string clean) { return clean.substr(0, 80); },
            1},
        {"line feed ends the save", 82, 1, false, [](std::string clean) { return clean.substr(0, 81); }, 1},
        {"close", 0, 0, true, [](std::string clean) { return clean; }, 1},
        {"a character and the close", 5, 1, true, [](std::string clean) { return clean.erase(4, 76); }, 2},
    };
    const std::string old_file = path("old.txt");
    const std::string new_file = path("new.txt");
    const std::string pipe = path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const failure_case& c : cases) {
        for (const std::string& name : {old_file, new_file, pipe}) {
            SCOPED_TRACE(std::string(c.label) + ", " + name);
            // Written anew each round, so the check for unchanged content does not depend on the
            // round before.
            std::ofstream(old_file, std::ios::binary) << "the old file";
            // The reader has to be there before the save opens the pipe for writing. Opening it
            // non-blocking lets this call return although no writer exists yet.
            int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            draw_form(name + enter);
            // The failure is set after draw_form, because that starts a new session.
            scripted_fail_writes(c.first_failing_byte, c.failing_bytes);
            if (c.close_fails)
                scripted_fail_close();
            const std::string before = screen_text();

            save_scrn_to_disk();

            // Drain before closing, since what is still in the pipe is lost once its last
            // descriptor closes. Nothing reads during the save, which works because 1968 bytes fit
            // in the pipe.
            const std::string received = drain(reader);
            close(reader);
            EXPECT_EQ(read_file(old_file), "the old file");
            // Neither new.txt nor a helper file may remain after a failed save.
            EXPECT_EQ(dir_entries(), (std::set<std::string>{"old.txt", "pipe"}));
            EXPECT_EQ(received, name == pipe ? c.sent(before) : "");
            EXPECT_EQ(scripted_bells(), c.bells);
            // There is one pause per save, even where two failures rang the bell.
            EXPECT_EQ(scripted_delays(), std::vector<int>{3000});
            EXPECT_EQ(row_text(25), padded_row(write_error)) << screen_picture();
            EXPECT_EQ(screen_text(), before) << screen_picture();
        }
    }
}

TEST_F(ScreenSave, SymlinksStayLinksAndTheFileTheyEndAtIsReplaced)
{
    struct link_case {
        const char* label;
        // Links made in `dir`, from name to what it holds, in order.
        std::vector<std::pair<std::string, std::string>> links;
        std::string target;
        bool target_exists;
    };
    // The second case tells apart two ways of resolving a link: sub/l2 holds "t.txt", which means
    // sub/t.txt. Resolved against the outer directory it would create a t.txt beside l, and the
    // listing below would show it.
    const std::vector<link_case> cases = {
        {"relative link to a file", {{"l", "t.txt"}}, "t.txt", true},
        {"link to a link in another directory, relative to it", {{"l", "sub/l2"}, {"sub/l2", "t.txt"}},
            "sub/t.txt", true},
        {"link to a file not yet there", {{"l", "t.txt"}}, "t.txt", false},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/sub");
        if (c.target_exists)
            std::ofstream(path(c.target), std::ios::binary) << std::string(3000, 'x');
        // The first argument is the text stored in the link and need not exist, which is what
        // makes the dangling case possible.
        for (const auto& [from, to] : c.links)
            std::filesystem::create_symlink(to, path(from));
        draw_form(path("l") + enter);
        const std::string expected = screen_text();

        save_scrn_to_disk();

        EXPECT_EQ(read_file(path(c.target)), expected);
        for (const auto& [from, to] : c.links) {
            // Replacing the file at the end of the chain must not turn a link on the way into a
            // regular file.
            EXPECT_TRUE(std::filesystem::is_symlink(path(from))) << from;
            EXPECT_EQ(std::filesystem::read_symlink(path(from)), to) << from;
        }
        std::set<std::string> expected_entries = {"l", "sub"};
        if (c.target == "t.txt")
            expected_entries.insert("t.txt");
        EXPECT_EQ(dir_entries(), expected_entries);
        EXPECT_EQ(scripted_bells(), 0);
    }
}

TEST_F(ScreenSave, ReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask)
{
    struct mode_case {
        const char* label;
        bool exists;
        mode_t old_mode;
        mode_t mask;
        mode_t saved_mode;
    };
    // For an existing file the umask has no say: 02755 survives a mask of 077. A new file gets
    // 0666 less the mask, so 022 gives 0644 and 027 gives 0640.
    const std::vector<mode_case> cases = {
        {"existing, group may read", true, 0640, 022, 0640},
        {"existing, executable and setgid", true, 02755, 077, 02755},
        {"new under umask 022", false, 0, 022, 0644},
        {"new under umask 027", false, 0, 027, 0640},
    };
    const std::string name = path("s.txt");
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(name);
        if (c.exists) {
            std::ofstream(name, std::ios::binary) << "old";
            // chmod is not subject to the umask. It follows the write because writing to a file
            // can clear its setgid bit for an ordinary user.
            ASSERT_EQ(chmod(name.c_str(), c.old_mode), 0);
        }
        mode_t shell_mask = umask(c.mask);
        draw_form(name + enter);
        const std::string expected = screen_text();

        save_scrn_to_disk();

        // The umask belongs to the whole process, so it is restored before an ASSERT can leave the
        // test early.
        umask(shell_mask);
        struct stat info;
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
        EXPECT_EQ(info.st_mode & 07777, c.saved_mode);
        EXPECT_EQ(read_file(name), expected);
        EXPECT_EQ(dir_entries(), std::set<std::string>{"s.txt"});
    }
}

// The save must come back from every pipe; should it hang, the alarm ends the test.
class ScreenSaveToPipe : public ScreenSave {
protected:
    void SetUp() override
    {
        ScreenSave::SetUp();
        // The terminal backend ignores SIGPIPE too: a pipe without a reader is a failed write.
        signal(SIGPIPE, SIG_IGN);
        // An alarm left to its default action ends the whole test process, not just this test.
        alarm(60);
        pipe = path("pipe");
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    }
    void TearDown() override
    {
        // Cancelled here, or it would go off during some later test.
        alarm(0);
        ScreenSave::TearDown();
    }

    // A reader that takes nothing: the test fills the pipe so no further byte fits.
    int open_stalled_reader()
    {
        // The reader comes first because a non-blocking open for writing fails while no reader
        // exists.
        int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        const std::string block(4096, 'f');
        // The loop runs until the pipe refuses a block; a write cut off by a signal is tried
        // again.
        while (write(writer, block.data(), block.size()) > 0 || errno == EINTR) { }
        unsigned char byte = 'f';
        // A small block goes into a pipe whole or not at all, so some room can be left after the
        // blocks. Single bytes use it up.
        while (write(writer, &byte, 1) == 1) { }
        // The filling stays in the pipe because the reader is still open. The caller owns that
        // descriptor and has to close it.
        close(writer);
        return reader;
    }

    void expect_write_failure(const std::string& before)
    {
        // The character fails, then its row's carriage return, which ends the save.
        EXPECT_EQ(scripted_bells(), 2);
        EXPECT_EQ(scripted_delays(), std::vector<int>{3000});
        EXPECT_EQ(row_text(25), padded_row(write_error)) << screen_picture();
        EXPECT_EQ(screen_text(), before) << screen_picture();
        EXPECT_EQ(dir_entries(), std::set<std::string>{"pipe"});
    }

    std::string pipe;
};

// With no reader the failure shows at the open, hence the notice with the name and one bell
// instead of the write error. An open that waited for a reader would hang until the alarm.
TEST_F(ScreenSaveToPipe, PipeWithoutAReaderCannotBeSavedTo)
{
    draw_form(pipe + enter);
    const std::string before = screen_text();

    save_scrn_to_disk();

    const std::string notice = "!! CANNOT SAVE TO: " + pipe + std::string(24 - pipe.size(), ' ') + " !!";
    EXPECT_EQ(row_text(25), padded_row(notice)) << screen_picture();
    EXPECT_EQ(scripted_bells(), 1);
    EXPECT_EQ(scripted_delays(), std::vector<int>{3000});
    EXPECT_EQ(screen_text(), before);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(ScreenSaveToPipe, ReaderGetsTheScreenTextAndThePipeStaysAPipe)
{
    int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    draw_form(pipe + enter);
    const std::string expected = screen_text();

    save_scrn_to_disk();

    // The text is read only after the save has returned, so the save must not depend on a reader
    // taking bytes meanwhile.
    EXPECT_EQ(drain(reader), expected);
    close(reader);
    EXPECT_EQ(scripted_bells(), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(dir_entries(), std::set<std::string>{"pipe"});
}

TEST_F(ScreenSaveToPipe, ReaderThatStopsReadingEndsTheSaveWithAWriteError)
{
    int reader = open_stalled_reader();
    draw_form(pipe + enter);
    const std::string before = screen_text();

    save_scrn_to_disk();

    // The reader stays open until the save is over, so the save has to give up by itself on a pipe
    // that takes nothing.
    close(reader);
    expect_write_failure(before);
}

TEST_F(ScreenSaveToPipe, ReaderThatGoesAwayEndsTheSaveWithAWriteError)
{
    int reader = open_stalled_reader();
    draw_form(pipe + enter);
    const std::string before = screen_text();
    std::thread leaving([reader] {
        // The delay gives the save time to open the pipe and meet the full buffer. If the reader
        // left before the open, the other notice would appear.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(reader);
    });

    save_scrn_to_disk();

    // A std::thread destroyed while still joinable terminates the program.
    leaving.join();
    expect_write_failure(before);
}

// A file system of two pages that the test fills up; skipped where mounting is not allowed.
class ScreenSaveOnFullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = make_temp_dir();
        // Mounting needs privileges. On failure dir is emptied, which tells TearDown that there is
        // nothing left to remove.
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k") != 0) {
            std::filesystem::remove(dir);
            dir.clear();
            GTEST_SKIP() << "cannot mount a tmpfs here";
        }
        mounted = true;
        std::ofstream(dir + "/old.txt", std::ios::binary) << "the old file";
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(1024, 'f');
        // The old file takes one page and the filler the other. Sixty-four blocks of 1 KiB are far
        // more than 8 KiB, so writing fails long before the bound is reached.
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) { }
    }
    void TearDown() override
    {
        // Unmount first, because a directory in use as a mount point cannot be removed.
        if (mounted)
            umount(dir.c_str());
        if (!dir.empty())
            std::filesystem::remove(dir);
    }

    std::string dir;
    bool mounted = false;
};

TEST_F(ScreenSaveOnFullDisk, NeitherAnOldNorANewFileIsTouched)
{
    for (const char* leaf : {"old.txt", "new.txt"}) {
        SCOPED_TRACE(leaf);
        draw_form(dir + "/" + leaf + enter);
        const std::string before = screen_text();

        save_scrn_to_disk();

        EXPECT_EQ(read_file(dir + "/old.txt"), "the old file");
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"filler", "old.txt"}));
        // As with the full pipe, the first character fails and then the line end, which ends the
        // save.
        EXPECT_EQ(scripted_bells(), 2);
        EXPECT_EQ(scripted_delays(), std::vector<int>{3000});
        EXPECT_EQ(row_text(25), padded_row(write_error)) << screen_picture();
        EXPECT_EQ(screen_text(), before);
    }
}

TEST(ScreenSaveDevice, DeviceNamesGetTheBytesThroughTheRealFileOutput)
{
    struct device_case {
        const char* name;
        int bells;
        std::string command_line;
    };
    // /dev/full refuses every byte: the first character, then the line end.
    const std::vector<device_case> cases = {
        {"/dev/null", 0, ""},
        {"/dev/full", 2, write_error},
    };
    for (const device_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The skip leaves the whole test, so the devices after a missing one are not tried either.
        if (!std::filesystem::exists(c.name))
            GTEST_SKIP() << c.name << " is missing here";
        draw_form(c.name + enter);

        save_scrn_to_disk();

        EXPECT_EQ(scripted_bells(), c.bells);
        EXPECT_EQ(scripted_delays().size(), c.bells > 0 ? 1u : 0u);
        EXPECT_EQ(row_text(25), padded_row(c.command_line));
    }
}

} // namespace

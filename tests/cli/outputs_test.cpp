// What the modes leave behind: an output file replaced only when complete, standard output
// whose failures are told, and option values that cannot be taken for the next option.
#include "support/files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Ends with its newline, so rows can be appended directly; the endless-input test has to cut it
// off again.
const std::string header =
    "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";
const std::string good_row = "a,1000,km,1.0,0.25,wl,1,km,0.5\n";
const std::string worked_example = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                   "--efficiency 0.5";
const std::string one_tower_study = "study --am-tower 90 --freq 1 --power 1 --height 0.25wl --distance 0.3km "
                                    "--direction 0 --radius 0.05";
// Put in place before a run, this text shows afterwards whether a file was touched.
const std::string old_text = "the old file\n";

struct shell_outcome {
    int status; // 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

// An unset variable gives a name that cannot be run, so the tests fail on their status instead of
// building a string from a null pointer.
std::string binary()
{
    const char* path = std::getenv("KELMOVIX_BINARY");
    return path ? path : "kelmovix-not-set";
}

// Decodes what system() and waitpid() report, in the shell's convention: a process ended by
// SIGTERM, signal 15, gives 143.
int exit_status(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `command` with sh in `dir`, $K naming the binary; its streams are caught unless the
// command sends them elsewhere.
shell_outcome run_in(const std::string& dir, const std::string& command)
{
    // The script and the caught streams get a directory of their own, so that names_in(dir) lists
    // only what the test and the program made.
    std::string caught = make_temp_dir();
    // The command goes into a file, so its own quotes need no second quoting. A redirection inside
    // the braces applies after the outer one and wins, which is how a test sends a stream
    // elsewhere; the outcome's text for that stream is then empty.
    std::ofstream(caught + "/run.sh") << "cd '" << dir << "' && K='" << binary() << "' && { " << command
                                      << "; } >'" << caught << "/out' 2>'" << caught << "/err'\n";
    int status = std::system(("sh '" + caught + "/run.sh'").c_str());
    // Both streams are read here, before the directory that holds them is removed.
    shell_outcome outcome{exit_status(status), read_file(caught + "/out"), read_file(caught + "/err")};
    remove_dir(caught);
    return outcome;
}

// Links are listed under their own names, even when they lead nowhere, and a temporary file left
// behind shows up as an extra name.
std::set<std::string> names_in(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Opening truncates an existing file in place; the stream is closed when the statement ends, so
// the text is on file before the next command runs.
void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ModeOutputs : public ::testing::Test {
protected:
    void SetUp() override { dir = make_temp_dir(); }
    void TearDown() override { remove_dir(dir); }

    std::string dir;
};

TEST_F(ModeOutputs, TheOutputFileIsReplacedOnlyByACompleteRun)
{
    const struct {
        const char* label;
        std::string input;
        int status;
        bool replaced;
    } cases[] = {
        {"a header without the columns", "a,b\n1,2\n", 2, false},
        {"a quote left open on line 4", header + good_row + good_row + "b,\"1000,km\n", 2, false},
        {"binary data after two rows", header + good_row + good_row + std::string("\x01\x02", 2), 2, false},
        {"a complete batch", header + good_row, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        write_text(dir + "/in.csv", c.input);
        write_text(dir + "/keep.csv", old_text);
        shell_outcome outcome = run_in(dir, "$K batch in.csv --output keep.csv");
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        std::string kept = read_file(dir + "/keep.csv");
        // rfind with position 0 looks only at the start of the text, so a result of 0 means it
        // begins with "location,".
        if (c.replaced)
            EXPECT_EQ(kept.rfind("location,", 0), 0u) << kept;
        else
            EXPECT_EQ(kept, old_text);
        // Holds for the failing runs too: no partly written file may stay beside the old one.
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.csv", "keep.csv"}));
    }
}

TEST_F(ModeOutputs, DashIsStandardOutput)
{
    write_text(dir + "/in.csv", header + good_row);
    shell_outcome outcome = run_in(dir, "$K batch in.csv --output -");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("location,", 0), 0u) << outcome.out;
    // A file named "-" would appear here if the dash had been taken as a name.
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.csv"}));
}

TEST_F(ModeOutputs, APipeIsWrittenDirectlyAndOneWithoutAReaderIsRefusedAtOnce)
{
    write_text(dir + "/in.csv", header + good_row);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    // An ordinary open for writing waits until a pipe has a reader; a non-blocking one fails at
    // once with this error. The time limit turns a wait into status 124, which the check for 2
    // catches.
    shell_outcome alone = run_in(dir, "timeout 20 $K batch in.csv --output pipe");
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("kelmovix: cannot write pipe: No such device or address"), std::string::npos)
        << alone.err;

    // Held open both ways, the pipe has a reader from the start; the rows fit its buffer.
    int reader = open((dir + "/pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    shell_outcome read = run_in(dir, "timeout 20 $K batch in.csv --output pipe");
    EXPECT_EQ(read.status, 0) << read.err;
    char got[4096];
    ssize_t length = ::read(reader, got, sizeof got);
    close(reader);
    // Checked before the length is cast to an unsigned size, where -1 would become a huge count.
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(length)).rfind("location,", 0), 0u);
    // Had the output been written to a new file and renamed into place, a regular file would now
    // stand where the pipe was.
    struct stat info;
    ASSERT_EQ(stat((dir + "/pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.csv", "pipe"}));
}

TEST_F(ModeOutputs, StandardInputThatIsTheOutputFileIsRefused)
{
    const std::string input = header + good_row;
    write_text(dir + "/in.csv", input);
    // The hard link shares the file itself and the symbolic link leads to it, so comparing names
    // would miss both.
    ASSERT_EQ(link((dir + "/in.csv").c_str(), (dir + "/hard.csv").c_str()), 0);
    fs::create_symlink("in.csv", dir + "/soft.csv");
    // The shell opens in.csv before the program starts, so the program gets only a descriptor and
    // no name to compare. The second command names standard input with a dash, the others leave it
    // out.
    for (const char* command : {"$K batch --output in.csv <in.csv", "$K batch - --output in.csv <in.csv",
             "$K batch --output hard.csv <in.csv", "$K batch --output soft.csv <in.csv"}) {
        SCOPED_TRACE(command);
        shell_outcome outcome = run_in(dir, command);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("is the input file: give another name"), std::string::npos) << outcome.err;
        EXPECT_EQ(read_file(dir + "/in.csv"), input);
    }
}

// Before anything is written, each output is checked against every input and every other output:
// by the file itself where it is there, through any name, link or stream, by where it would be
// made where it is not.
TEST_F(ModeOutputs, NoOutputReplacesAnInputOrAnotherOutput)
{
    // Gives no tower of its own: each case adds --towers or --am-tower after the trailing space.
    const std::string study = "study --freq 1 --power 1 --rms 700 --height 0.25wl --distance 0.3km "
                              "--direction 0 --radius 0.05 ";
    const std::string sweep = "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 ";
    const struct {
        const char* label;
        std::string command;
        std::string message;
        std::string made = ""; // by the shell's redirection, before the program starts
    } cases[] = {
        {"a map over the input", "$K batch c.csv --geojson c.csv", "--geojson c.csv is the input file"},
        {"by another name", "$K batch c.csv --kml sub/../c.csv", "--kml sub/../c.csv is the input file"},
        {"by a hard link", "$K batch c.csv --geojson hard.csv", "--geojson hard.csv is the input file"},
        {"by a symbolic link", "$K batch c.csv --output soft.csv", "--output soft.csv is the input file"},
        {"from standard input", "$K batch --kml c.csv <c.csv", "--kml c.csv is the input file"},
        {"the batch's towers", "$K batch c.csv --study --towers t.csv --power 1 --rms 700 --output t.csv",
            "--output t.csv is the --towers file"},
        {"the study's towers", "$K " + study + "--towers t.csv --csv t.csv", "--csv t.csv is the --towers file"},
        {"the study's structures", "$K study --am-tower 90 --freq 1 --power 1 --structures s.csv --csv s.csv",
            "--csv s.csv is the --structures file"},
        {"a plot over the towers", "$K " + study + "--towers t.svg --plot t.svg", "--plot t.svg is the --towers file"},
        {"standard output over the input", "$K batch c.csv >>c.csv", "standard output is the input file"},
        {"two outputs not there yet", "$K batch c.csv --output x.csv --geojson ./x.csv",
            "--geojson ./x.csv is also --output x.csv"},
        {"two maps", "$K batch c.csv --geojson m --kml sub/../m", "--kml sub/../m is also --geojson m"},
        {"through a link to a file not there yet", "$K batch c.csv --output dangling --geojson new.csv",
            "--geojson new.csv is also --output dangling"},
        {"a map over standard output", "$K batch c.csv --geojson o.csv >o.csv",
            "--geojson o.csv is also standard output", "o.csv"},
        {"the study's CSV over its report", "$K " + study + "--am-tower 90 --csv r.txt >r.txt",
            "--csv r.txt is also standard output", "r.txt"},
        {"the sweep's plot over its CSV", "$K " + sweep + "--plot p.svg >p.svg", "--plot p.svg is also standard output",
            "p.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Everything is built anew for each case, since a file made by one case's redirection
        // would spoil the list of names, or the "not there yet", of the next.
        remove_dir(dir);
        fs::create_directories(dir + "/sub");
        write_text(dir + "/c.csv", header + good_row);
        for (const char* table : {"t.csv", "s.csv", "t.svg"})
            write_text(dir + "/" + table, old_text);
        ASSERT_EQ(link((dir + "/c.csv").c_str(), (dir + "/hard.csv").c_str()), 0);
        fs::create_symlink("c.csv", dir + "/soft.csv");
        // Leads through sub/.. to new.csv in the same directory, which does not exist. Writing to
        // the link would create new.csv, so it clashes with an output of that name.
        fs::create_symlink("sub/../new.csv", dir + "/dangling");
        // Taken before the run, with the file the shell's redirection makes added, so anything
        // else new is the program's doing.
        std::set<std::string> names = names_in(dir);
        if (!c.made.empty())
            names.insert(c.made);

        shell_outcome outcome = run_in(dir, c.command);
        EXPECT_EQ(outcome.status, 2);
        // Only the first line is compared, but in full. Messages with " also " are about two
        // outputs and end in the advice to name each one; the others are about an input. So "--csv
        // r.txt is also standard output" ends with ": give each output a name of its own".
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
            "kelmovix: " + c.message +
                (c.message.find(" also ") != std::string::npos ? ": give each output a name of its own"
                                                               : ": give another name"));
        // The case that sends standard output to the input uses >>, because > would have emptied
        // c.csv before the program started.
        EXPECT_EQ(read_file(dir + "/c.csv"), header + good_row);
        for (const char* table : {"t.csv", "s.csv", "t.svg"})
            EXPECT_EQ(read_file(dir + "/" + table), old_text) << table;
        EXPECT_EQ(names_in(dir), names);
    }
    // devices replace nothing: one may take two outputs
    shell_outcome devices = run_in(dir, "$K batch c.csv --geojson /dev/null --kml /dev/null >/dev/null");
    EXPECT_EQ(devices.status, 0) << devices.err;
}

// Every mode's standard output, and --help and --version, sent where writes fail.
TEST_F(ModeOutputs, AStandardOutputThatFailsIsToldWithAStatusOf2)
{
    write_text(dir + "/in.csv", header + good_row);
    // These differ much in how much they print: a short text may sit in a buffer until the end, so
    // its failure can show only when that is flushed.
    const std::string commands[] = {
        "$K " + worked_example,
        "$K " + worked_example + " --json",
        "$K --help",
        "$K --version",
        "$K estimate --help",
        "$K batch in.csv",
        // Without nec2c the sweep still writes the textbook's column.
        "PATH=/nonexistent $K sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5",
        "$K " + one_tower_study,
        "$K " + one_tower_study + " --json",
    };
    // /dev/full opens normally and fails each write for lack of space; >&- starts the program with
    // descriptor 1 closed.
    const struct {
        const char* sink;
        const char* cause;
    } sinks[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const std::string& command : commands)
        for (const auto& sink : sinks) {
            // The sink follows the command inside run_in's braces, so it overrides the file that
            // would have caught the output.
            SCOPED_TRACE(command + " " + sink.sink);
            shell_outcome outcome = run_in(dir, command + " " + sink.sink);
            EXPECT_EQ(outcome.status, 2);
            EXPECT_NE(outcome.err.find(std::string("kelmovix: cannot write standard output: ") + sink.cause),
                std::string::npos)
                << outcome.err;
        }
}

TEST_F(ModeOutputs, ABatchStopsAtTheFirstWriteThatFails)
{
    // Endless input: only a batch that stops at the failed write ends before the time limit.
    shell_outcome outcome = run_in(dir,
        "{ printf '" + header.substr(0, header.size() - 1) + "\\n'; yes '" +
            good_row.substr(0, good_row.size() - 1) + "'; } | timeout 60 $K batch >/dev/full");
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot write standard output: No space left on device"), std::string::npos)
        << outcome.err;
}

TEST_F(ModeOutputs, AValueThatIsAnOptionOrEmptyIsRefused)
{
    const std::string sweep = "$K sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5";
    // Each command gives an option or FILE an empty value or one that begins with a dash. A plot
    // has no meaning for a lone dash, unlike the batch's --output, so that is refused too.
    const struct {
        const char* label;
        std::string command;
        std::string message;
    } cases[] = {
        {"decks kept in an option", "$K " + worked_example + " --mom --keep-deck --json",
            "kelmovix: --keep-deck: --json begins with \"-\" as an option does: write ./--json for a file of "
            "that name"},
        {"a plot named as an option", sweep + " --plot --help",
            "kelmovix: --plot: --help begins with \"-\" as an option does: write ./--help for a file of that "
            "name"},
        {"an output named as an option", "$K batch --output --mom <in.csv",
            "kelmovix: --output: --mom begins with \"-\" as an option does: write ./--mom for a file of that "
            "name"},
        {"a plot to standard output", sweep + " --plot -",
            "kelmovix: --plot: - begins with \"-\" as an option does: write ./- for a file of that name"},
        {"an empty plot", sweep + " --plot ''", "kelmovix: --plot: the value is empty: give a name"},
        {"an empty output", "$K batch --output '' <in.csv",
            "kelmovix: --output: the value is empty: give a name"},
        {"an empty input", "$K batch ''", "kelmovix: FILE: the value is empty: give a name"},
        {"an empty AM tower", "$K " + worked_example + " --mom --am-tower ''",
            "kelmovix: --am-tower: the value is empty"},
        {"an empty direction", "$K " + worked_example + " --direction ''",
            "kelmovix: --direction: the value is empty"},
        {"a study's pattern named as an option", "$K " + one_tower_study + " --csv --json",
            "kelmovix: --csv: --json begins with \"-\" as an option does: write ./--json for a file of "
            "that name"},
        {"an empty towers file", "$K " + one_tower_study + " --towers ''",
            "kelmovix: --towers: the value is empty: give a name"},
    };
    write_text(dir + "/in.csv", header + good_row);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        shell_outcome outcome = run_in(dir, c.command);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.message);
        // Refusal has to come before any output is opened: a file called --json or --mom would
        // show up here.
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.csv"})) << "nothing made";
    }

    // The spelling the messages recommend has to work, even for a name that begins with a dash.
    shell_outcome dotted = run_in(dir, "$K batch in.csv --output ./-x");
    EXPECT_EQ(dotted.status, 0) << dotted.err;
    EXPECT_EQ(read_file(dir + "/-x").rfind("location,", 0), 0u);
}

// A file system of two pages, full before the mode writes; skipped where mounting is not allowed.
class ModeOutputsOnFullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two pages of 4 KiB make the 8k. Mounting usually needs privileges, so a refusal skips
        // the tests instead of failing them.
        dir = make_temp_dir();
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k") != 0) {
            fs::remove(dir);
            // TearDown runs after a skip as well, and the empty name tells it that there is
            // nothing to unmount.
            dir.clear();
            GTEST_SKIP() << "cannot mount a tmpfs here";
        }
        // The old files go in before the filler, while there is room: each takes one page, however
        // short its text. The read below confirms that the last one fitted.
        write_text(dir + "/keep.csv", old_text);
        write_text(dir + "/keep.svg", old_text);
        ASSERT_EQ(read_file(dir + "/keep.svg"), old_text);
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(1024, 'f');
        // Stops at the first write that fails; the 64 KiB it may try are far more than the disk
        // holds.
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) { }
    }
    void TearDown() override
    {
        if (dir.empty())
            return;
        // A mount point cannot be removed while it is in use, so the unmount comes first.
        umount(dir.c_str());
        fs::remove(dir);
    }

    std::string dir;
};

TEST_F(ModeOutputsOnFullDisk, TheModesSayTheDiskIsFullAndKeepTheOldFile)
{
    // The input lies on another file system, as there is no room for it on the full one.
    std::string input_dir = make_temp_dir();
    write_text(input_dir + "/in.csv", header + good_row + good_row + good_row);
    shell_outcome batch = run_in(dir, "$K batch '" + input_dir + "/in.csv' --output keep.csv");
    EXPECT_EQ(batch.status, 2);
    EXPECT_NE(batch.err.find("kelmovix: cannot write keep.csv: No space left on device"), std::string::npos)
        << batch.err;
    EXPECT_EQ(read_file(dir + "/keep.csv"), old_text);

    // Creating an empty file takes no data page, so the shell's redirection succeeds and it is the
    // program's own write that fails.
    shell_outcome sweep = run_in(dir,
        "PATH=/nonexistent $K sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 >sweep.csv");
    EXPECT_EQ(sweep.status, 2);
    EXPECT_NE(sweep.err.find("cannot write standard output: No space left on device"), std::string::npos)
        << sweep.err;
    // Made by the shell, not the program, so it goes before the names are checked at the end.
    fs::remove(dir + "/sweep.csv");

    shell_outcome plot = run_in(dir,
        "$K sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --plot keep.svg >/dev/null");
    // Here the sweep's rows have reached standard output and only the plot is lost, so the status
    // is 1; the run above lost the rows and gave 2.
    EXPECT_EQ(plot.status, 1);
    EXPECT_NE(plot.err.find("cannot draw the plot: cannot write keep.svg: No space left on device"),
        std::string::npos)
        << plot.err;
    EXPECT_EQ(read_file(dir + "/keep.svg"), old_text);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"filler", "keep.csv", "keep.svg"}));
    remove_dir(input_dir);
}

// A study's CSV and plot are put in place together or not at all: one that cannot be written
// leaves the other as it was, wherever it goes.
TEST_F(ModeOutputsOnFullDisk, AStudyThatFailsLeavesEveryOutputAsItWas)
{
    std::string roomy = make_temp_dir();
    write_text(roomy + "/keep.csv", old_text);
    write_text(roomy + "/keep.svg", old_text);
    // In each case one output goes to the roomy disk, where it could be written, and the other to
    // the full one. The old text must survive in both, so the writable output may not be put in
    // place before the other is known to be good.
    const struct {
        const char* label;
        std::string outputs;
        int status;
        std::string message;
        std::string kept; // the output on the roomy disk
    } cases[] = {
        {"the plot fails", "--csv '" + roomy + "/keep.csv' --plot keep.svg", 1,
            "kelmovix: cannot draw the plot: cannot write keep.svg: No space left on device", roomy + "/keep.csv"},
        {"the CSV fails", "--csv keep.csv --plot '" + roomy + "/keep.svg'", 2,
            "kelmovix: cannot write keep.csv: No space left on device", roomy + "/keep.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        shell_outcome study = run_in(dir, "$K " + one_tower_study + " " + c.outputs + " >/dev/null");
        EXPECT_EQ(study.status, c.status);
        EXPECT_NE(study.err.find(c.message), std::string::npos) << study.err;
        EXPECT_EQ(read_file(c.kept), old_text);
        EXPECT_EQ(read_file(dir + "/keep.csv"), old_text);
        EXPECT_EQ(read_file(dir + "/keep.svg"), old_text);
    }
    // A finished output that was held back must not stay behind under a temporary name either.
    EXPECT_EQ(names_in(roomy), (std::set<std::string>{"keep.csv", "keep.svg"}));
    remove_dir(roomy);
}

// The bytes a process has written so far, to any file.
long long bytes_written(pid_t pid)
{
    // Linux counts the bytes passed to write calls in a line such as "wchar: 1048576"; the number
    // starts after 7 characters. If the file cannot be opened the result is 0, and the caller
    // waits until its time limit.
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("wchar: ", 0) == 0)
            return std::stoll(line.substr(7));
    return 0;
}

// The parameter is the number of the signal sent to the running batch.
class InterruptedBatch : public ::testing::TestWithParam<int> { };

TEST_P(InterruptedBatch, LeavesTheOldFileAsItWasAndNoTemporaryFile)
{
    // Checked before the fork, since a wrong path would otherwise show only as the child's status
    // 127.
    ASSERT_NE(std::getenv("KELMOVIX_BINARY"), nullptr);
    std::string dir = make_temp_dir();
    write_text(dir + "/out.csv", old_text);
    write_text(dir + "/map.geojson", old_text);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    std::string out = dir + "/out.csv";
    std::string map = dir + "/map.geojson";
    std::string kelmovix = binary();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        // The child's copy of the write end would keep its own input open even after the parent
        // closed the other copy.
        close(input[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        // Ignored signals stay ignored across exec, so a test runner that ignores either of these
        // would pass that on to the batch.
        signal(SIGINT, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        execl(kelmovix.c_str(), kelmovix.c_str(), "batch", "--output", out.c_str(), "--geojson", map.c_str(),
            nullptr);
        // Reached only if exec fails; _exit leaves without running the test program's exit
        // handlers a second time in the child.
        _exit(127);
    }
    // With the parent's read end closed, a write to a batch that has died fails instead of
    // blocking for good.
    close(input[0]);
    // Enough rows that the batch writes some of them before the input pauses.
    std::string rows = header;
    // 200000 rows of 31 bytes are about 6.2 MB, far more than a pipe holds, so the write below
    // returns only once the batch has read most of them.
    for (int i = 0; i < 200000; ++i)
        rows += good_row;
    // A batch that ended early makes the write fail rather than end the test.
    void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
    ssize_t written = write(input[1], rows.data(), rows.size());
    signal(SIGPIPE, previous);
    EXPECT_EQ(written, static_cast<ssize_t>(rows.size()));
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for a mebibyte (1 << 20) of writes, or 20 seconds at most, so that the signal lands
    // after real output has been written.
    while (bytes_written(pid) < 1 << 20 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(bytes_written(pid), 1 << 20) << "the batch is part-way through";

    // The write end is still open, so the batch has not seen the end of its input and cannot have
    // finished by itself.
    kill(pid, GetParam());
    int status;
    // The files are looked at only after the process has ended, when it can no longer change them.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(input[1]);
    // Caught, a signal ends the run with 128 + its number, as SIGKILL, which no one catches, does.
    EXPECT_EQ(exit_status(status), 128 + GetParam());
    std::string kept = read_file(out);
    // Compared as a truth value so that a failure prints a size and not megabytes of rows.
    EXPECT_TRUE(kept == old_text) << "out.csv has " << kept.size() << " bytes";
    EXPECT_EQ(read_file(map), old_text);
    // SIGKILL leaves no chance to tidy up, so an unfinished output may have no name in this
    // directory even while it is being written.
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"out.csv", "map.geojson"}));
    remove_dir(dir);
}

// sigabbrev_np gives "INT" for SIGINT and null for a number that is no signal, so only real
// signals may be listed here.
INSTANTIATE_TEST_SUITE_P(EachSignal, InterruptedBatch, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
    [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace

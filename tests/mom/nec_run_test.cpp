/*
 * Exercises the path from starting a child program to a parsed nec2c result: process_run at the
 * bottom, nec_run and nec_run_checked above it, and mom_cross_check and mom_ripple on top. Small
 * shell scripts take the place of nec2c where a test needs a silent, flooding or hanging program,
 * while other tests need the real one on PATH. The gate tests cover how time-outs in earlier runs
 * keep later ones from starting. TMPDIR and PATH belong to the whole process, so tests that change
 * them put them back before their checks.
 */
#include "mom/cross_check.h"
#include "mom/nec_run.h"
#include "mom/ripple.h"
#include "process/process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The deck most tests here start from. It is returned by value, so a test can alter its wires or
// pattern freely. With base_voltage a checked run also expects an input impedance in the output.
nec_deck quarter_wave(nec_excitation excitation)
{
    return structure_deck(structure_wire_at(0.25, 1.0, 0.05, structure_base::grounded, 1.0), 1.0, excitation);
}

using ProcessRun = scratch_dir;

TEST_F(ProcessRun, EndingsAreToldApart)
{
    std::string out = (dir / "out").string(), err = (dir / "err").string();
    process_result ok = process_run({"sh", "-c", "echo said"}, out, err, 10);
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(process_last_line(out), "said");

    // The last line on standard error becomes the cause in the message, after the exit status.
    process_result failed = process_run({"sh", "-c", "echo broken card >&2; exit 3"}, out, err, 10);
    EXPECT_EQ(failed.error, "sh exited with status 3: broken card");
    EXPECT_FALSE(failed.not_found);

    process_result missing = process_run({"kelmovix-no-such-program"}, out, err, 10);
    EXPECT_TRUE(missing.not_found);
    EXPECT_EQ(missing.error, "kelmovix-no-such-program was not found on PATH");

    process_result slow = process_run({"sleep", "30"}, out, err, 0.2);
    EXPECT_TRUE(slow.timed_out);
    EXPECT_EQ(slow.error, "sleep took longer than 0.2 s and was stopped");

    // $$ is the shell's own process id, so the shell itself dies of the signal and has no exit
    // status to report.
    process_result killed = process_run({"sh", "-c", "kill -SEGV $$"}, out, err, 10);
    EXPECT_TRUE(has(killed.error, "ended by signal 11")) << killed.error;
}

TEST_F(ProcessRun, AnOutputFileThatCannotBeWrittenIsNotAMissingProgram)
{
    // true exists, so the output path is what fails. A missing directory and a missing program
    // both give ENOENT, so the error number alone cannot tell them apart.
    process_result r =
        process_run({"true"}, (dir / "no" / "such" / "dir").string(), (dir / "err").string(), 10);
    EXPECT_FALSE(r.not_found);
    EXPECT_TRUE(has(r.error, "cannot write")) << r.error;
}

TEST_F(ProcessRun, RunsInTheWorkingDirectoryGiven)
{
    process_result r = process_run({"pwd"}, (dir / "out").string(), (dir / "err").string(), 10, dir.string());
    ASSERT_EQ(r.error, "");
    // pwd may print the path with symbolic links resolved, so the expected side is resolved too.
    EXPECT_EQ(fs::path(process_last_line((dir / "out").string())), fs::canonical(dir));
}

using NecRun = scratch_dir;

// Every run's files go in one directory of the program run, itself removed at the end.
TEST_F(NecRun, RunsInsideOneDirectoryOfTheProgramRunAndLeavesNothingBehind)
{
    fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    const char* old = std::getenv("TMPDIR");
    // Copied because the pointer from getenv may not outlive the setenv below.
    std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    // An earlier test may have left the program run's directory under the old TMPDIR. Removing it
    // makes the next run create one inside tmp.
    process_scratch_remove();
    nec_output first = nec_run(quarter_wave(nec_excitation::plane_wave), "grounded", {});
    nec_output second = nec_run(quarter_wave(nec_excitation::base_voltage), "driven", {});
    // Put back before the first ASSERT, which would leave the test on failure with TMPDIR still
    // pointing into the scratch directory.
    old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(first.pattern.size(), 1u);
    std::vector<fs::path> left(fs::directory_iterator(tmp), fs::directory_iterator{});
    // Two runs but one entry: they shared the directory. It stays, empty, until
    // process_scratch_remove.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename().string().rfind("kelmovix-", 0), 0u) << left[0];
    EXPECT_TRUE(fs::is_empty(left[0])) << "each run removes its own files";
    process_scratch_remove();
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(NecRun, KeptDecksAndOutputsAreWrittenUnderTheirNames)
{
    nec_run_options options;
    std::string refused;
    options.keep_deck = deck_keeper_open(dir.string(), refused);
    ASSERT_EQ(refused, "");
    nec_deck deck = quarter_wave(nec_excitation::base_voltage);
    nec_output out = nec_run(deck, "row7-driven", options);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(process_last_line((dir / "row7-driven.nec").string()), "EN");
    EXPECT_TRUE(has(process_last_line((dir / "row7-driven.out").string()), "RUN TIME"));

    // The link points to a file that does not exist. Opening x.nec for writing through it would
    // create elsewhere, so the run must fail and elsewhere must still be absent.
    fs::create_symlink(dir / "elsewhere", dir / "x.nec");
    nec_output unkept = nec_run(deck, "x", options);
    EXPECT_TRUE(has(unkept.error, "cannot keep x.nec in")) << unkept.error;
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST_F(NecRun, FailuresAreErrorsNamingTheCause)
{
    nec_run_options missing;
    missing.program = "kelmovix-no-nec2c";
    nec_output absent = nec_run(quarter_wave(nec_excitation::plane_wave), "grounded", missing);
    EXPECT_EQ(absent.error, "kelmovix-no-nec2c was not found on PATH; install it (Debian package nec2c)");
    EXPECT_TRUE(absent.pattern.empty());

    nec_deck empty_wire = quarter_wave(nec_excitation::plane_wave);
    // The deck is written and nec2c starts, but it rejects a wire of no segments, so the error
    // comes from its exit status.
    empty_wire.wires[0].segments = 0;
    nec_output failed = nec_run(empty_wire, "grounded", {});
    EXPECT_TRUE(has(failed.error, "nec2c exited with status")) << failed.error;

    nec_run_options hurried;
    // A limit of 0.1 ms against 1500 segments, for which nec2c has to fill and solve a dense
    // matrix of that order: the run cannot end in time.
    hurried.time_limit_s = 0.0001;
    nec_deck big = quarter_wave(nec_excitation::plane_wave);
    big.wires[0].segments = 1500;
    big.wires[0].radius = 0.001;
    nec_output late = nec_run(big, "grounded", hurried);
    EXPECT_TRUE(has(late.error, "nec2c took longer than")) << late.error;
}

// A stand-in for nec2c that writes a stored output, whatever the deck: `-i DECK -o OUTPUT` as nec2c takes
// them.
std::string fake_nec2c(const fs::path& dir, const std::string& fixture)
{
    // With the arguments -i DECK -o OUTPUT, $4 is the output path. The file needs its execute
    // permission set before it can be started.
    fs::path program = dir / "fake-nec2c";
    std::string script =
        "#!/bin/sh\ncp '" + std::string(KELMOVIX_MOM_FIXTURES) + "/" + fixture + "' \"$4\"\n";
    process_write_file(program.string(), script);
    fs::permissions(program, fs::perms::owner_all);
    return program.string();
}

TEST_F(NecRun, CheckedRunsNameTheRunAndWhatItsOutputLacks)
{
    nec_run_options stored;
    // grounded.out holds one pattern point and no input impedance, whatever deck is run. It
    // therefore satisfies the plane-wave deck, but not one asking for three azimuths, nor the
    // driven one.
    stored.program = fake_nec2c(dir, "grounded.out");
    nec_deck whole = quarter_wave(nec_excitation::plane_wave);
    EXPECT_EQ(nec_run_checked(whole, "structure", "grounded", stored).error, "");

    nec_deck around = whole;
    around.pattern = nec_azimuths(3);
    EXPECT_EQ(nec_run_checked(around, "structure", "grounded", stored).error,
        "grounded run: nec2c output has 1 pattern points, not 3");
    EXPECT_EQ(
        nec_run_checked(quarter_wave(nec_excitation::base_voltage), "structure", "driven", stored).error,
        "driven run: nec2c output has no input impedance");

    nec_run_options missing;
    missing.program = "kelmovix-no-nec2c";
    std::string refused;
    // The program is missing, yet the deck must still be kept, so that a failed run can be looked
    // into.
    missing.keep_deck = deck_keeper_open(dir.string(), refused);
    EXPECT_EQ(nec_run_checked(whole, "row7", "insulated", missing).error,
        "insulated run: kelmovix-no-nec2c was not found on PATH; install it (Debian package nec2c)");
    EXPECT_TRUE(fs::exists(dir / "row7-insulated.nec")) << "kept as PREFIX-WHAT";
}

TEST_F(NecRun, AnOutputThatIsNotThereOrTooLargeFailsTheRun)
{
    nec_run_options silent;
    silent.program = script("silent-nec2c", "exit 0");
    EXPECT_EQ(nec_run(quarter_wave(nec_excitation::plane_wave), "grounded", silent).error,
        silent.program + " ended without writing its output");

    nec_run_options flooding;
    // The flood goes to the file named after -o, not to standard output, so the size limit must
    // hold for files the child opens itself.
    flooding.program = script("flooding-nec2c", "head -c 2G /dev/zero > \"$4\"");
    nec_output out = nec_run(quarter_wave(nec_excitation::plane_wave), "grounded", flooding);
    EXPECT_EQ(out.error, flooding.program + " wrote more than 16 MiB and was stopped");
}

// path is the value PATH has during the lookup. found chooses between an empty cause and the
// not-found message.
struct find_case {
    const char* label;
    std::string program;
    std::string path;
    bool found;
};

TEST_F(NecRun, Nec2cIsLookedForOnPath)
{
    std::string fake = script("nec2c", "exit 0");
    fs::create_directory(dir / "empty");
    // Has the right name but no execute permission, so the search must pass over it and go on to
    // the next directory.
    std::ofstream(dir / "empty" / "nec2c") << "not executable";
    const find_case cases[] = {
        {"on PATH", "nec2c", (dir / "empty").string() + ":" + dir.string(), true},
        {"not on PATH", "nec2c", (dir / "empty").string(), false},
        {"no PATH at all", "nec2c", "", false},
        {"named by its path", fake, "", true},
        {"named by a path that is no program", (dir / "empty" / "nec2c").string(), dir.string(), false},
    };
    const char* old = std::getenv("PATH");
    std::string saved = old ? old : "";
    for (const find_case& c : cases) {
        SCOPED_TRACE(c.label);
        setenv("PATH", c.path.c_str(), 1);
        std::string cause = nec_run_find(c.program);
        // Restored straight after the lookup, so nothing else runs with the changed PATH.
        setenv("PATH", saved.c_str(), 1);
        EXPECT_EQ(
            cause, c.found ? "" : c.program + " was not found on PATH; install it (Debian package nec2c)");
    }
}

// stopped_after tells whether the gate must refuse all further runs once this step has ended.
struct gate_step {
    const char* structure;
    bool timed_out;
    bool stopped_after;
};

// Time-outs count only in a row: a run that ends in time starts the count again.
TEST(NecRunGate, StopsAfterThreeTimeOutsInARow)
{
    // The count goes 1, 2 for a and b, back to 0 at c, then 1, 2, 3 for d, e and f. Without the
    // reset at c the gate would already stop at d.
    const gate_step steps[] = {
        {"a", true, false},
        {"b", true, false},
        {"c", false, false},
        {"d", true, false},
        {"e", true, false},
        {"f", true, true},
    };
    nec_run_gate gate;
    for (const gate_step& step : steps) {
        SCOPED_TRACE(step.structure);
        ASSERT_EQ(nec_run_gate_begin(gate, step.structure), "");
        nec_run_gate_end(gate, step.structure, step.timed_out, 30);
        EXPECT_EQ(nec_run_gate_stopped(gate).empty(), !step.stopped_after);
        // Before the gate stops altogether, a time-out bars just its own structure; the next step,
        // with another name, may still begin.
        if (!step.stopped_after && step.timed_out) {
            EXPECT_EQ(nec_run_gate_begin(gate, step.structure),
                "not run: an earlier run of this structure took too long");
        }
    }
    EXPECT_EQ(nec_run_gate_stopped(gate),
        "not run: 3 nec2c runs in a row took longer than 30 s, so no more are started");
    EXPECT_EQ(nec_run_gate_begin(gate, "g"), nec_run_gate_stopped(gate));
}

// Runs started side by side that all hang end together: the first to end must not let new ones
// start before the others have told.
TEST(NecRunGate, AfterATimeOutRunsWaitForThoseStillRunning)
{
    // Both x and y must begin before x times out, since a begin after that would wait for the runs
    // still going.
    nec_run_gate gate;
    ASSERT_EQ(nec_run_gate_begin(gate, "x"), "");
    ASSERT_EQ(nec_run_gate_begin(gate, "y"), "");
    nec_run_gate_end(gate, "x", true, 30);
    // Atomic because this thread reads it while next may be writing it. refusal is a plain string
    // and is read after the join, once the writer has ended.
    std::atomic<bool> started = false;
    std::string refusal = "(none yet)";
    std::thread next([&] {
        refusal = nec_run_gate_begin(gate, "z");
        started = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(started) << "a run started while y, as old as x, still ran";
    // This lets the waiting begin return, so it has to come before the join, which would otherwise
    // block for good.
    nec_run_gate_end(gate, "y", false, 30);
    next.join();
    EXPECT_EQ(refusal, "") << "y ended in time: runs go on";
}

// Uses the steady clock, so a change of the system time cannot upset the limits checked below.
double seconds_of(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A hung nec2c costs one time limit a structure, not one a run, and a few in all.
TEST_F(NecRun, AHungNec2cCostsOneTimeLimitAStructure)
{
    mom_options hung;
    hung.radius_m = 0.05;
    hung.nec.program = script("hung-nec2c", "sleep 30");
    hung.nec.time_limit_s = 0.3;
    // Held by shared_ptr, so the copy of these options made further down counts on the same gate.
    hung.nec.gate = std::make_shared<nec_run_gate>();
    const re_rad_inputs quarter = {1000.0, 1.0, 0.25, 1.0, 0.5};

    mom_result first;
    double first_s = seconds_of([&] { first = mom_cross_check(quarter, hung); });
    EXPECT_EQ(first.error, "grounded run: " + hung.nec.program + " took longer than 0.3 s and was stopped");
    // One limit is 0.3 s and two would be 0.6 s, so the bound leaves room for a single hung run.
    EXPECT_LT(first_s, 0.6) << "the insulated and driven runs are skipped";
    ripple_result ripple;
    // The deck name is unchanged, so this counts as the same structure and is refused without a
    // start, well within one time limit.
    double ripple_s = seconds_of([&] { ripple = mom_ripple(1.0, 0.25, 0.3, 0.0, {0.25, 0.5}, hung); });
    EXPECT_EQ(ripple.error, "tower run: not run: an earlier run of this structure took too long");
    EXPECT_LT(ripple_s, 0.2);

    // A new deck name makes a new structure, which may start. With the first one these make three
    // time-outs in a row, and the gate stops.
    for (const char* other : {"second", "third"}) {
        hung.deck_name = other;
        EXPECT_NE(mom_cross_check(quarter, hung).error, "");
    }
    // The real nec2c would answer in time, so the refusal can come from the gate alone.
    mom_options working = hung;
    working.nec.program = "nec2c";
    working.deck_name = "fourth";
    mom_result refused;
    double refused_s = seconds_of([&] { refused = mom_cross_check(quarter, working); });
    EXPECT_EQ(refused.error,
        "grounded run: not run: 3 nec2c runs in a row took longer than 0.3 s, so no more are started");
    EXPECT_LT(refused_s, 0.2);
}

} // namespace

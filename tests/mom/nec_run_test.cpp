#include "mom/nec_run.h"
#include "process/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A scratch directory of the test's own, removed at the end.
class scratch_dir : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kelmovix-mom-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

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

    process_result failed = process_run({"sh", "-c", "echo broken card >&2; exit 3"}, out, err, 10);
    EXPECT_EQ(failed.error, "sh exited with status 3: broken card");
    EXPECT_FALSE(failed.not_found);

    process_result missing = process_run({"kelmovix-no-such-program"}, out, err, 10);
    EXPECT_TRUE(missing.not_found);
    EXPECT_EQ(missing.error, "kelmovix-no-such-program was not found on PATH");

    process_result slow = process_run({"sleep", "30"}, out, err, 0.2);
    EXPECT_TRUE(slow.timed_out);
    EXPECT_EQ(slow.error, "sleep took longer than 0.2 s and was stopped");

    process_result killed = process_run({"sh", "-c", "kill -SEGV $$"}, out, err, 10);
    EXPECT_TRUE(has(killed.error, "ended by signal 11")) << killed.error;
}

TEST_F(ProcessRun, AnOutputFileThatCannotBeWrittenIsNotAMissingProgram)
{
    process_result r =
        process_run({"true"}, (dir / "no" / "such" / "dir").string(), (dir / "err").string(), 10);
    EXPECT_FALSE(r.not_found);
    EXPECT_TRUE(has(r.error, "cannot write")) << r.error;
}

TEST_F(ProcessRun, RunsInTheWorkingDirectoryGiven)
{
    process_result r = process_run({"pwd"}, (dir / "out").string(), (dir / "err").string(), 10, dir.string());
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(fs::path(process_last_line((dir / "out").string())), fs::canonical(dir));
}

using NecRun = scratch_dir;

TEST_F(NecRun, RunsInAPrivateDirectoryAndLeavesNothingBehind)
{
    fs::path tmp = dir / "tmp";
    fs::create_directory(tmp);
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    nec_output out = nec_run(quarter_wave(nec_excitation::plane_wave), "grounded", {});
    old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.pattern.size(), 1u);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(NecRun, KeptDecksAndOutputsAreCopiedUnderTheirNames)
{
    nec_run_options options;
    options.keep_deck_dir = dir.string();
    nec_deck deck = quarter_wave(nec_excitation::base_voltage);
    nec_output out = nec_run(deck, "row7-driven", options);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(process_last_line((dir / "row7-driven.nec").string()), "EN");
    EXPECT_TRUE(has(process_last_line((dir / "row7-driven.out").string()), "RUN TIME"));

    options.keep_deck_dir = (dir / "missing").string();
    nec_output unkept = nec_run(deck, "x", options);
    EXPECT_TRUE(has(unkept.error, "cannot keep the deck x in")) << unkept.error;
}

TEST_F(NecRun, FailuresAreErrorsNamingTheCause)
{
    nec_run_options missing;
    missing.program = "kelmovix-no-nec2c";
    nec_output absent = nec_run(quarter_wave(nec_excitation::plane_wave), "grounded", missing);
    EXPECT_EQ(absent.error, "kelmovix-no-nec2c was not found on PATH; install it (Debian package nec2c)");
    EXPECT_TRUE(absent.pattern.empty());

    nec_deck empty_wire = quarter_wave(nec_excitation::plane_wave);
    empty_wire.wires[0].segments = 0;
    nec_output failed = nec_run(empty_wire, "grounded", {});
    EXPECT_TRUE(has(failed.error, "nec2c exited with status")) << failed.error;

    nec_run_options hurried;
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
    stored.program = fake_nec2c(dir, "grounded.out");
    nec_deck whole = quarter_wave(nec_excitation::plane_wave);
    EXPECT_EQ(nec_run_checked(whole, "structure", "grounded", stored).error, "");

    nec_deck around = whole;
    around.azimuths = 3;
    EXPECT_EQ(nec_run_checked(around, "structure", "grounded", stored).error,
        "grounded run: nec2c output has 1 pattern points, not 3");
    EXPECT_EQ(
        nec_run_checked(quarter_wave(nec_excitation::base_voltage), "structure", "driven", stored).error,
        "driven run: nec2c output has no input impedance");

    nec_run_options missing;
    missing.program = "kelmovix-no-nec2c";
    missing.keep_deck_dir = dir.string();
    EXPECT_EQ(nec_run_checked(whole, "row7", "insulated", missing).error,
        "insulated run: kelmovix-no-nec2c was not found on PATH; install it (Debian package nec2c)");
    EXPECT_TRUE(fs::exists(dir / "row7-insulated.nec")) << "kept as PREFIX-WHAT";
}

} // namespace

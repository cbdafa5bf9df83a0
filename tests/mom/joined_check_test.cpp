/*
 * Holds mom_cross_check_all, which joins many structures into shared nec2c runs, against
 * mom_cross_check, which takes one at a time. Results must agree exactly, and a failure must stay
 * with the structure that caused it. Small shell scripts stand in for nec2c to make one structure
 * fail or to hang; the comparisons need the real program on PATH. The remaining tests cover a
 * missing program, the gate that stops further runs after repeated timeouts, and the decks kept on
 * disk.
 */
#include "mom/joined_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class JoinedCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kelmovix-joined-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real path only after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // nec2c run on the deck with every GW card that starts with `card` given no segments, which
    // nec2c refuses: one structure of a joined deck made faulty.
    std::string spoiling_nec2c(const std::string& card)
    {
        fs::path program = dir / "spoiling-nec2c";
        // The script relies on being called as `-i input -o output`, which makes $2 and $4 the two
        // paths. `card` is used as a sed pattern and must hold no slash; the space after it stops
        // a match inside a longer number. The temporary stream closes at the end of the statement,
        // needed because a file still open for writing cannot be executed.
        std::ofstream(program) << "#!/bin/sh\nsed 's/^" << card << " /GW 1 0 /' \"$2\" > \"$2.spoiled\"\n"
                               << "exec nec2c -i \"$2.spoiled\" -o \"$4\"\n";
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }
    fs::path dir;
};

mom_case at(double freq, double ant_wl)
{
    return {{1000.0, freq, ant_wl, 1.0, 0.5}, "case", std::nullopt, std::nullopt};
}

// Doubles are compared with no tolerance: joining runs may not change even the last digit. The
// error is compared too, so a structure refused alone must be refused with the same words when
// joined.
void expect_same(const mom_result& joined, const mom_result& alone)
{
    EXPECT_EQ(joined.error, alone.error);
    EXPECT_EQ(joined.textbook_1km, alone.textbook_1km);
    // Pointers to members let one loop cover the three results that share a shape.
    for (auto field : {&mom_result::grounded, &mom_result::insulated, &mom_result::tuned}) {
        EXPECT_EQ((joined.*field).at_1km, (alone.*field).at_1km);
        EXPECT_EQ((joined.*field).at_1mi, (alone.*field).at_1mi);
        EXPECT_EQ((joined.*field).textbook_below, (alone.*field).textbook_below);
    }
    EXPECT_EQ(joined.tuned_reactance_ohms, alone.tuned_reactance_ohms);
    EXPECT_EQ(joined.input_impedance, alone.input_impedance);
    EXPECT_EQ(joined.detuned.reactance_ohms, alone.detuned.reactance_ohms);
    EXPECT_EQ(joined.detuned.at_1km, alone.detuned.at_1km);
    EXPECT_EQ(joined.detuned.detunes, alone.detuned.detunes);
    EXPECT_EQ(joined.segments, alone.segments);
    EXPECT_EQ(joined.extended_kernel, alone.extended_kernel);
}

struct wire_case {
    const char* label;
    double radius, loss;
};

TEST_F(JoinedCheck, JoinedDecksGiveTheSeparateRunsResultsExactly)
{
    // thin and thick wires (40 segments, fewer, the extended kernel), a loss, and refused heights
    const wire_case wires[] = {
        {"thin", 0.05, 0.0}, {"thick", 0.5, 0.0}, {"lossy", 0.3, 10.0}, {"too thick", 1.0, 0.0}};
    std::vector<mom_case> cases;
    // Three frequencies by eight heights make 24 cases for each wire.
    for (double freq : {0.54, 1.0, 1.7})
        for (double ant_wl : {0.05, 0.0525, 0.1, 0.25, 0.3725, 0.47, 0.5, 0.625})
            cases.push_back(at(freq, ant_wl));
    for (const wire_case& w : wires) {
        SCOPED_TRACE(w.label);
        mom_options options;
        options.radius_m = w.radius;
        options.base_loss_ohms = w.loss;
        std::vector<size_t> progress;
        // The callback appends to a plain vector, so it counts on calls coming one at a time
        // although 3 is passed here.
        std::vector<mom_result> joined =
            mom_cross_check_all(cases, options, 3, [&](size_t n) { progress.push_back(n); });
        // Fatal, because the loop below indexes `joined` by the cases' positions.
        ASSERT_EQ(joined.size(), cases.size());
        for (size_t i = 0; i < cases.size(); i++) {
            SCOPED_TRACE(testing::Message() << cases[i].in.freq << " MHz, " << cases[i].in.ant_wl << " wl");
            expect_same(joined[i], mom_cross_check(cases[i].in, options));
        }
        ASSERT_FALSE(progress.empty());
        // The numbers reported are running totals: they never fall, and the last one equals the
        // number of cases.
        EXPECT_EQ(progress.back(), cases.size());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
}

TEST_F(JoinedCheck, AStructureNec2cRefusesCostsOnlyItsOwnResult)
{
    // 0.25 wl at 1 MHz is 74.925 m: its grounded wire in one case, its insulated wire in the other
    const struct {
        // The prefix runs up to the wire's top, so among these heights only the 0.25 case matches.
        // The start height, 0 or 1 m, tells the grounded wire from the insulated one.
        const char* label;
        const char* card;
        const char* run;
    } spoilt[] = {{"grounded", "GW 1 40 0 0 0 0 0 74.925", "grounded run: "},
        {"insulated", "GW 1 40 0 0 1 0 0 74.925", "insulated run: "}};
    std::vector<mom_case> cases;
    for (double ant_wl : {0.1, 0.2, 0.25, 0.3, 0.4, 0.5})
        cases.push_back(at(1.0, ant_wl));
    mom_options thin;
    thin.radius_m = 0.05;
    for (const auto& s : spoilt) {
        SCOPED_TRACE(s.label);
        // A copy, so that `thin` keeps the real nec2c for the separate runs compared below.
        mom_options spoiling = thin;
        spoiling.nec.program = spoiling_nec2c(s.card);
        // one deck for them all, so the failure comes in its middle
        std::vector<mom_result> joined = mom_cross_check_all(cases, spoiling, 1);
        for (size_t i = 0; i < cases.size(); i++) {
            SCOPED_TRACE(cases[i].in.ant_wl);
            if (cases[i].in.ant_wl == 0.25) {
                EXPECT_EQ(joined[i].error.rfind(s.run, 0), 0u) << joined[i].error;
                EXPECT_NE(joined[i].error.find("exited with status"), std::string::npos) << joined[i].error;
                // The textbook figure does not come from nec2c, so it has to survive the failed
                // run.
                EXPECT_EQ(joined[i].textbook_1km, mom_cross_check(cases[i].in, thin).textbook_1km);
            } else {
                // Covers the structures after the faulty one as well as those before it, though
                // nec2c stopped in the middle of their deck.
                expect_same(joined[i], mom_cross_check(cases[i].in, thin));
            }
        }
    }
}

TEST_F(JoinedCheck, AProgramThatDoesNotRunFailsEveryStructureWithItsCause)
{
    mom_options missing;
    missing.radius_m = 0.05;
    missing.nec.program = "kelmovix-no-nec2c";
    std::vector<mom_case> cases = {at(1.0, 0.1), at(1.0, 0.2), at(1.0, 0.3)};
    for (const mom_result& r : mom_cross_check_all(cases, missing, 1))
        EXPECT_EQ(r.error,
            "grounded run: kelmovix-no-nec2c was not found on PATH; install it (Debian package nec2c)");
}

TEST_F(JoinedCheck, AHungNec2cCostsAFewTimeLimitsThenNoRunStarts)
{
    fs::path program = dir / "hung-nec2c";
    // exec puts sleep in the shell's own process, so stopping that process stops the sleep and
    // leaves no child behind.
    std::ofstream(program) << "#!/bin/sh\nexec sleep 30\n";
    fs::permissions(program, fs::perms::owner_all);
    mom_options hung;
    hung.radius_m = 0.05;
    hung.nec.program = program.string();
    hung.nec.time_limit_s = 0.2;
    // The gate sits behind a shared pointer, so copies of these options count timeouts together.
    hung.nec.gate = std::make_shared<nec_run_gate>();
    std::vector<mom_case> cases;
    for (double ant_wl : {0.1, 0.2, 0.3, 0.4, 0.5}) {
        cases.push_back(at(1.0, ant_wl));
        // the gate knows a structure by its name
        cases.back().deck_name = "case" + std::to_string(cases.size());
    }
    std::vector<mom_result> results = mom_cross_check_all(cases, hung, 1);
    // each process stops in its first structure; the rest go again, until three in a row
    for (size_t i = 0; i < 3; i++)
        EXPECT_EQ(
            results[i].error, "grounded run: " + program.string() + " took longer than 0.2 s and was stopped")
            << i;
    for (size_t i = 3; i < 5; i++)
        EXPECT_EQ(results[i].error,
            "grounded run: not run: 3 nec2c runs in a row took longer than 0.2 s, so no more are started")
            << i;
}

TEST_F(JoinedCheck, KeptDecksStandAloneUnderEachCasesName)
{
    mom_options kept;
    kept.radius_m = 0.05;
    std::string refused;
    kept.nec.keep_deck = deck_keeper_open(dir.string(), refused);
    ASSERT_EQ(refused, "");
    std::vector<mom_case> cases = {at(1.0, 0.1), at(1.0, 0.3)};
    cases[0].deck_name = "line2";
    cases[1].deck_name = "line3";
    std::vector<mom_result> results = mom_cross_check_all(cases, kept, 2);
    for (size_t i = 0; i < cases.size(); i++) {
        ASSERT_EQ(results[i].error, "");
        // Two cases with three runs each give six files, such as line2-grounded.nec.
        for (const char* run : {"grounded", "insulated", "driven"}) {
            fs::path deck = dir / (cases[i].deck_name + "-" + run + ".nec");
            EXPECT_TRUE(fs::exists(deck)) << deck;
            std::ifstream text(deck);
            std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
            // NX is the card that starts another structure in the same deck, so a deck that stands
            // alone has none. A missing file would read as empty and pass this, hence the separate
            // check that it exists.
            EXPECT_EQ(all.find("NX"), std::string::npos) << deck;
        }
    }
}

} // namespace

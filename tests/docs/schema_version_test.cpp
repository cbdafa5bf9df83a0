// The JSON's schema version as the README and the man page give it: the one the program writes.
#include "support/binary_run.h"
#include "support/files.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace {

// Takes the schema version from the program's JSON and holds the other places to it. The first
// test runs one estimate and compares its number with those found in the README and in the man
// page's source. The second runs three modes, estimate, study and near, and gathers their numbers
// in a set, which must end with one member.
TEST(SchemaVersion, TheReadmeAndTheManPageGiveTheOneTheProgramWrites)
{
    run_outcome run = run_kelmovix(
        "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.out, found, std::regex(R"("schema_version": ([0-9]+))")));
    std::string version = found[1].str();

    std::string readme = read_file(std::string(KELMOVIX_SOURCE_ROOT) + "/README.md");
    std::string page = read_file(std::string(KELMOVIX_SOURCE_ROOT) + "/docs/kelmovix.1");
    // The two documents mark the key differently: the README in backticks with the number on the
    // same line, the man page as a .B line with the number in brackets at the start of the next.
    const std::regex readme_says(R"(`schema_version` \(([0-9]+)\))");
    const std::regex page_says(R"(\.B schema_version\n\(([0-9]+)\))");
    int mentions = 0;
    for (const auto& [text, says] : {std::pair{&readme, &readme_says}, std::pair{&page, &page_says}})
        for (std::sregex_iterator it(text->begin(), text->end(), *says), end; it != end; ++it, ++mentions)
            EXPECT_EQ((*it)[1].str(), version) << it->str();
    // Without a count, a document whose wording no longer matched would pass with no comparison
    // made.
    EXPECT_EQ(mentions, 2) << "the README and the man page each give the version once";
}

// Every mode's JSON says which version of the keys it holds, and all say the same.
TEST(SchemaVersion, EveryModesJsonGivesTheSameVersion)
{
    const std::regex says(R"("schema_version": ([0-9]+))");
    std::set<std::string> versions;
    for (const char* args :
        {"estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5 --json",
            "study --am-tower 90deg --freq 1.0 --power 1 --height 0.25wl --distance 0.3km --direction 45 "
            "--json",
            "near --asr " KELMOVIX_SOURCE_ROOT "/examples/fcc/asr --am " KELMOVIX_SOURCE_ROOT
            "/examples/fcc/lms --station KZZ1 --json"}) {
        SCOPED_TRACE(args);
        run_outcome run = run_kelmovix(args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::smatch found;
        ASSERT_TRUE(std::regex_search(run.out, found, says)) << run.out.substr(0, 200);
        versions.insert(found[1].str());
    }
    EXPECT_EQ(versions.size(), 1u);
}

} // namespace

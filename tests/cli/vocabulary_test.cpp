// One name a quantity: every column the batch and the sweep write is a key of the
// estimate's JSON, its path joined by "_".
#include "support/binary_run.h"
#include "support/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;

// Runs the program and holds the column names of its CSV outputs against the keys of its JSON
// report. This function collects those keys: {"fcc_nd": {"distance_limit_km": 1}} yields both
// "fcc_nd" and "fcc_nd_distance_limit_km", while an array adds its own path and is not entered.
// The header row of each CSV is then split into names and looked up in that set. A last test pins
// the digits of two derived limits.
void flatten(const json& value, const std::string& path, std::set<std::string>& paths)
{
    if (!path.empty())
        paths.insert(path);
    if (value.is_object())
        for (const auto& [key, inner] : value.items())
            flatten(inner, path.empty() ? key : path + "_" + key, paths);
}

std::vector<std::string> header_of(const std::string& csv)
{
    std::vector<std::string> names;
    // Cutting at either character copes with both line endings; with neither present, the whole
    // text is the header.
    std::istringstream cells(csv.substr(0, csv.find_first_of("\r\n")));
    for (std::string name; std::getline(cells, name, ',');)
        names.push_back(name);
    return names;
}

TEST(Vocabulary, EveryColumnOfTheBatchAndTheSweepIsAKeyOfTheJson)
{
    const std::string structure =
        "--field 1000@1km --freq 1.0 --distance 0.3km --efficiency 0.5 --mom --radius 0.3";
    run_outcome estimate = run_kelmovix("estimate " + structure + " --height 0.25wl --am-tower 90deg --json");
    ASSERT_EQ(estimate.status, 0) << estimate.err;
    json report = json::parse(estimate.out);
    EXPECT_EQ(report["schema_version"], 4);
    std::set<std::string> keys;
    flatten(report, "", keys);

    std::string dir = make_temp_dir();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the batch reads it.
    std::ofstream(dir + "/in.csv") << "field,field_at,freq_mhz,height,height_unit,distance,distance_unit,"
                                      "efficiency,am_tower\n1000,km,1.0,0.25,wl,0.3,km,0.5,90deg\n";
    run_outcome batch = run_kelmovix("batch '" + dir + "/in.csv' --mom --radius 0.3");
    // Removed before the assertion, which would leave the test on failure and the directory
    // behind.
    remove_dir(dir);
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::vector<std::string> columns = header_of(batch.out);
    // The nine columns of in.csv come first in the output and are skipped; this count must follow
    // that header.
    std::size_t inputs = 9;
    ASSERT_GT(columns.size(), inputs);
    for (std::size_t i = inputs; i < columns.size(); ++i) {
        const std::string& name = columns[i];
        if (name == "error")
            continue; // the JSON's "errors" is the list the cell joins
        // The bare name would match the enclosing object's own path, so the verdict inside it is
        // looked up instead.
        bool screening = name == "fcc_nd" || name == "fcc_da";
        EXPECT_TRUE(keys.count(screening ? name + "_applies" : name)) << "batch column " << name;
    }

    run_outcome sweep =
        run_kelmovix("sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --radius 0.05");
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    for (const std::string& name : header_of(sweep.out))
        EXPECT_TRUE(keys.count(name)) << "sweep column " << name;
}

TEST(Vocabulary, DerivedLimitsAreRoundedToWhatTheyAre)
{
    run_outcome estimate = run_kelmovix(
        "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5 --json");
    json report = json::parse(estimate.out);
    // Comparing the dumped text catches stray digits such as 0.29969999999999997; the limits are
    // one and ten wavelengths of 299.7 m.
    EXPECT_EQ(report["fcc_nd"]["distance_limit_km"].dump(), "0.2997");
    EXPECT_EQ(report["fcc_da"]["distance_limit_km"].dump(), "2.997");
}

} // namespace

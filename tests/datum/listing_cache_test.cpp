// The cache of PROJ's listing: read back as written, and searched again whenever it was
// made for another installation, is damaged, or cannot be kept.
#include "datum/listing.h"
#include "datum/listing_cache.h"
#include "support/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Checks the text form of a list of datum operations and the cache built on it. The same three
// sample operations serve throughout: listing_text writes them, read_listing gives them back or
// nothing, and cached_operations calls the search it is handed when the cache does not answer. A
// counter in the search tells a cached answer from a fresh one, since both return equal lists.
// Each cache test works in its own temporary folder, removed when the folder's object goes out of
// scope.
struct temp_dir {
    std::string path = make_temp_dir();
    ~temp_dir() { remove_dir(path); }
};

std::vector<datum_operation> sample_operations()
{
    // Each entry strains the format: tab, newline and backslash inside a name, an accuracy that is
    // absent, a box from 170 to -170 across the antimeridian, and values such as 1.0 / 3 that come
    // back equal only if written with enough digits.
    return {
        {"NAD27 to WGS 84 (4) + Inverse of NAD83 to WGS 84 (1)", 14, "+proj=pipeline +step +proj=helmert +x=-8",
            24.41, -124.79, 49.38, -66.91, false},
        {"a name with\ta tab, a \\ and a\nline end", std::nullopt, "+proj=noop", 50, 170, 55, -170, true},
        {"thirds", 1.0 / 3, "+proj=noop", -90.0 / 7, -180, 1e-9, 180, false},
    };
}

void expect_same(const std::vector<datum_operation>& read, const std::vector<datum_operation>& written)
{
    // The fatal check leaves this function at once, so the loop cannot index past the shorter
    // list.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].accuracy_m, written[i].accuracy_m);
        EXPECT_EQ(read[i].pipeline, written[i].pipeline);
        EXPECT_EQ(read[i].south, written[i].south);
        EXPECT_EQ(read[i].west, written[i].west);
        EXPECT_EQ(read[i].north, written[i].north);
        EXPECT_EQ(read[i].east, written[i].east);
        EXPECT_EQ(read[i].offshore, written[i].offshore);
    }
}

TEST(Listing, ReadsBackEveryFieldExactlyAndNothingElse)
{
    const std::string installation = "PROJ 9; folder /usr/share/proj\tunusual\nname";
    std::string text = listing_text(installation, sample_operations());
    std::optional<std::vector<datum_operation>> read = read_listing(text, installation);
    ASSERT_TRUE(read);
    expect_same(*read, sample_operations());

    struct {
        const char* label;
        std::string text;
    } refused[] = {
        {"another installation", listing_text("PROJ 9; folder /elsewhere", sample_operations())},
        {"cut short", text.substr(0, text.size() - 4)},
        {"cut within a line", text.substr(0, text.find("+proj=noop"))},
        {"a field lost", std::string(text).replace(text.find("\t+proj=noop"), 11, "")},
        {"a number damaged", std::string(text).replace(text.find("24.41"), 5, "24,41")},
        {"more after its end", text + "junk\n"},
        {"empty", ""},
    };
    // The damaged texts rely on find reaching its target. replace throws on npos, so a changed
    // number format ends the test instead of passing unnoticed.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(read_listing(c.text, installation));
    }
}

struct counted_search {
    int runs = 0;
    std::vector<datum_operation> operator()() { return ++runs, sample_operations(); }
};

TEST(ListingCache, SearchesOncePerInstallationAndAgainWhenItChanges)
{
    temp_dir dir;
    std::string cache = dir.path + "/cache/kelmovix"; // made as needed
    counted_search search;
    auto run = [&](const std::string& installation) {
        return cached_operations(cache, installation, [&] { return search(); });
    };
    expect_same(run("PROJ 9 A"), sample_operations());
    expect_same(run("PROJ 9 A"), sample_operations());
    EXPECT_EQ(search.runs, 1);
    run("PROJ 9 B");
    EXPECT_EQ(search.runs, 2);
    run("PROJ 9 B");
    EXPECT_EQ(search.runs, 2);

    // A damaged cache is searched again and mended.
    std::string file = cache + "/nad27-to-nad83-operations";
    // The temporary stream is closed at the end of this statement, before the next run reads the
    // file. The installation named is the current one, so it is the record broken off after 14
    // that must cause the new search.
    std::ofstream(file, std::ios::trunc) << "kelmovix-datum operations 1\nPROJ 9 B\n14\t";
    expect_same(run("PROJ 9 B"), sample_operations());
    EXPECT_EQ(search.runs, 3);
    run("PROJ 9 B");
    EXPECT_EQ(search.runs, 3);
}

TEST(ListingCache, SearchesEachTimeWhereNothingCanBeKept)
{
    temp_dir dir;
    std::string blocked = dir.path + "/a-file";
    // A plain file in the folder's place stops even a privileged user from creating it, which
    // permissions would not.
    std::ofstream(blocked) << "not a folder\n";
    struct {
        const char* label;
        std::string dir;
    } cases[] = {
        {"no cache", ""},
        {"the cache's folder is a file", blocked},
        {"below a file", blocked + "/kelmovix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        counted_search search;
        for (int run = 0; run < 2; ++run)
            expect_same(cached_operations(c.dir, "PROJ 9", [&] { return search(); }), sample_operations());
        EXPECT_EQ(search.runs, 2);
    }
}

} // namespace

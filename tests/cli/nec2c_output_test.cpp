// The cross-check given nec2c outputs that are cut short, hold bytes that are not text, or
// carry escape sequences: a fake nec2c early on PATH hands each one over. Whatever it says,
// the report and the JSON are whole, valid UTF-8 and free of control characters.
#include "support/binary_run.h"
#include "support/files.h"
#include "support/text_check.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

namespace {

const std::string quarter_wave = "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km "
                                 "--efficiency 0.5 --mom";

// Copies the output file it is told to hand over to the -o path, and exits as told.
const char fake_nec2c[] = "#!/bin/sh\n"
                          "while [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=$2; shift; done\n"
                          "cat \"$FAKE_OUTPUT\" >\"$out\"\n"
                          "cat \"$FAKE_OUTPUT\" >&2\n"
                          "exit \"$FAKE_STATUS\"\n";

// The line of `text` where `marker` begins, with `with` in place of the line's first
// characters.
std::string overwritten_at(std::string text, const std::string& marker, const std::string& with)
{
    // A marker that is not there leaves the text as it was, so the case would then test the
    // unchanged output.
    std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return text;
    // On the first line rfind finds no newline and gives npos; adding 1 wraps it to 0, the start
    // of the text.
    std::size_t line = text.rfind('\n', at) + 1;
    // At most the rest of the line is removed, never its newline, but all of `with` goes in. 400
    // characters over a line of 60 thus make a line of 400, and the lines after it stay intact.
    text.replace(line, std::min(with.size(), text.find('\n', line) - line), with);
    return text;
}

// The label also becomes the test's name, so two labels must still differ once their punctuation
// is replaced by underscores.
struct corruption {
    const char* label;
    std::function<std::string(const std::string&)> change;
};

// An entry's position is its identity: it is the test parameter and the number in the name of the
// file that holds the changed output. The first entry changes nothing and shows that the fake
// itself works.
const corruption corruptions[] = {
    {"as nec2c wrote it", [](const std::string& t) { return t; }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut after a quarter", [](const std::string& t) { return t.substr(0, t.size() / 4); }},
    {"cut in the middle of the pattern",
        [](const std::string& t) { return t.substr(0, t.find("RADIATION PATTERNS") + 900); }},
    {"cut a byte short", [](const std::string& t) { return t.substr(0, t.size() - 1); }},
    {"NUL bytes in the pattern",
        [](const std::string& t) {
            // The length is given because a string built from the literal alone would end at the
            // first NUL and be empty.
            return overwritten_at(t, "RADIATION PATTERNS", std::string("\0\0\0\0\0\0\0\0", 8));
        }},
    {"Latin-1 and C1 bytes in the input parameters",
        [](const std::string& t) {
            // 0xC2 0x9B is well-formed UTF-8 for the control character U+009B, while 0xFF occurs
            // nowhere in UTF-8. A check of the encoding alone would let the first one through.
            return overwritten_at(t, "INPUT PARAMETERS", "\xe9\x9b\x9d\xc2\x9b\xff");
        }},
    {"escape sequences first and last",
        [](const std::string& t) {
            // These set a terminal's title and clear its screen. The literal is split after \x9b
            // because a hex escape takes every hex digit that follows, and would swallow the 0 of
            // "0m".
            return "\x1b]0;title\x07\x1b[2J" + t +
                "\x1b[31m\x9b"
                "0m caf\xe9\n";
        }},
    {"letters in place of the digits",
        [](const std::string& t) {
            // Only 5 and 0 change, so "0.25" becomes "x.2x" and fields break in the middle rather
            // than vanish.
            std::string changed = t;
            for (char& c : changed)
                if (c == '5' || c == '0')
                    c = 'x';
            return changed;
        }},
    {"numbers beyond a double",
        [](const std::string& t) { return overwritten_at(t, "RADIATION PATTERNS", std::string(400, '9')); }},
    {"a line of a mebibyte", [](const std::string& t) { return t + std::string(1 << 20, '7') + "\n"; }},
};

class CorruptedNecOutput : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        dir = make_temp_dir();
        std::ofstream(dir + "/nec2c") << fake_nec2c;
        chmod((dir + "/nec2c").c_str(), 0755);
        std::string real = read_file(std::string(KELMOVIX_MOM_FIXTURES) + "/grounded.out");
        // Without the fixture every case would be built from an empty text; a fatal failure here
        // also keeps the test body from running.
        ASSERT_FALSE(real.empty());
        for (const corruption& c : corruptions) {
            // The pointer difference is the entry's index, so the first file is 0.out, the name
            // that environment() builds from the test parameter.
            std::ofstream(dir + "/" + std::to_string(&c - corruptions) + ".out", std::ios::binary)
                << c.change(real);
        }
    }
    void TearDown() override { remove_dir(dir); }

    std::string environment(int corruption, int status) const
    {
        // The fake's directory precedes /usr/bin, where a real nec2c may be installed; the system
        // directories stay because the fake needs cat.
        return "PATH='" + dir + "':/usr/bin:/bin FAKE_OUTPUT='" + dir + "/" + std::to_string(corruption) +
            ".out' FAKE_STATUS=" + std::to_string(status);
    }

    std::string dir;
};

TEST_P(CorruptedNecOutput, ReportAndJsonStayWholeAndShowNoControls)
{
    // The fake hands over the same bytes with either status, so a failing nec2c with a plausible
    // output is tried as well as a succeeding one with a broken output.
    for (int nec_status : {0, 1}) {
        SCOPED_TRACE("nec2c exits with " + std::to_string(nec_status));
        std::string env = environment(GetParam(), nec_status);

        run_outcome text = run_kelmovix(quarter_wave, "", env);
        // Some changes may leave usable numbers and others not, so both 0 and 1 pass; a death by
        // signal or a status of 2 does not.
        EXPECT_TRUE(text.status == 0 || text.status == 1) << text.status << " " << text.err.substr(0, 300);
        EXPECT_NE(text.out.find("FCC 47 CFR 1.30002 screening"), std::string::npos) << "the report is whole";
        EXPECT_EQ(first_hidden_byte(text.out), "");
        EXPECT_EQ(first_hidden_byte(text.err), "");

        run_outcome json = run_kelmovix(quarter_wave + " --json", "", env);
        EXPECT_TRUE(json.status == 0 || json.status == 1) << json.status << " " << json.err.substr(0, 300);
        nlohmann::json parsed;
        // The parser also rejects malformed UTF-8. If it throws, `parsed` stays null and the
        // contains() check below fails without throwing.
        EXPECT_NO_THROW(parsed = nlohmann::json::parse(json.out)) << json.out.substr(0, 300);
        EXPECT_TRUE(parsed.contains("mom"));
        EXPECT_EQ(first_hidden_byte(json.out), "");
        EXPECT_EQ(first_hidden_byte(json.err), "");
        // The fake copies its whole output to standard error, over a mebibyte in the last case, so
        // passing it on uncut would exceed this limit.
        EXPECT_LT(json.err.size(), 4096u) << "a child's message is cut";
    }
}

// The range stops before its end value, so a new entry in the table gets its test without a change
// here.
INSTANTIATE_TEST_SUITE_P(EachCorruption, CorruptedNecOutput,
    ::testing::Range(0, static_cast<int>(std::size(corruptions))),
    [](const ::testing::TestParamInfo<int>& info) {
        std::string name;
        for (const char* c = corruptions[info.param].label; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(KeptDecks, ADirectoryNameThatIsNotUtf8GivesValidJson)
{
    // The literals below are split after \xe9 because the c of "cks" is a hex digit and would be
    // read as part of the escape.
    std::string dir = make_temp_dir();
    // A file where the directory should be: the message names the path.
    std::ofstream(dir +
        "/d\xe9"
        "cks");
    run_outcome json = run_kelmovix(quarter_wave + " --json --keep-deck '" + dir +
        "/d\xe9"
        "cks/sub'");
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(first_hidden_byte(json.err), "");
    // The byte that is not UTF-8 is expected as four visible characters, a backslash and "xe9".
    EXPECT_NE(json.err.find("d\\xe9cks"), std::string::npos) << json.err;

    // With the file gone, the same name can be made as a directory, and the run gets as far as its
    // JSON.
    std::filesystem::remove(dir +
        "/d\xe9"
        "cks");
    run_outcome kept = run_kelmovix(quarter_wave + " --json --keep-deck '" + dir +
        "/d\xe9"
        "cks'");
    // No fake is put on PATH here, so the status depends on whether the machine's own nec2c gives
    // a result.
    EXPECT_TRUE(kept.status == 0 || kept.status == 1) << kept.err;
    nlohmann::json parsed;
    EXPECT_NO_THROW(parsed = nlohmann::json::parse(kept.out)) << kept.out.substr(0, 300);
    remove_dir(dir);
}

} // namespace

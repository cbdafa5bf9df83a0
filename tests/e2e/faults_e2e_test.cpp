/*
 * Ends, resizes and floods the running program and checks that the terminal and the form survive
 * it. The signal tests cross a table of endings with a table of places: the steps of a place lead
 * there from the main menu, the signal is sent or Ctrl-C typed, and then the exit status, the
 * terminal modes and the normal screen are checked. Two further tests resize the terminal during
 * an entry and send random keys. The last one runs the program without tmux, its input not being a
 * terminal.
 */
#include "support/expected_form.h"
#include "support/files.h"
#include "support/terminal_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// rfind with position 0 can match only at the start of the row, so text further along does not
// count.
bool row_starts(tmux_session& s, int row, const std::string& text, int timeout_ms = 10000)
{
    return s.wait_for(
        [&](const shown_screen& screen) { return screen.row_text(row).rfind(text, 0) == 0; }, timeout_ms);
}

class TerminalFaults : public terminal_test {
protected:
    // The program, started in the test's own directory so that anything it saves stays there.
    std::string program() { return "cd " + shell_quote(dir) + " && " + program_in_shell(dir); }
    // Takes the exit status first, because the modes and the screen mean something only after the
    // program has ended. A shell reports a death by signal as 128 plus its number, so SIGTERM, 15,
    // gives 143.
    void expect_terminal_given_back(tmux_session& s, int signal_number)
    {
        EXPECT_EQ(exit_status(), std::to_string(128 + signal_number) + "\n");
        EXPECT_TRUE(modes_restored());
        shown_screen screen = s.capture();
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(screen.row_text(row).find("KELMOVIX"), std::string::npos)
                << "the normal screen is back, row " << row << ": " << screen.row_text(row);
    }
};

// The name becomes part of a test name, so it has to be unique and made of letters and digits.
struct ending {
    const char* name;
    int signal_number; // sent with kill, or typed as Ctrl-C for SIGINT
};

// One key on the way, and what row 25 begins with once the program has taken it: the menus
// drop keys typed ahead of them, so each is sent only once the one before has been taken.
struct step {
    const char* key; // a tmux key name
    const char* shown;
};

// A place without steps is the main menu itself.
struct place {
    const char* name;
    std::vector<step> steps; // from the main menu
};

// SIGSEGV and SIGABRT stand for a crash: the terminal must come back before the program dies of it.
const ending endings[] = {
    {"SIGTERM", SIGTERM},
    {"SIGHUP", SIGHUP},
    {"CtrlC", SIGINT},
    {"SIGSEGV", SIGSEGV},
    {"SIGABRT", SIGABRT},
};
const char* const antenna_menu = "SELECT:  Antenna System";
const char* const freq_prompt = "ENTER FREQ <0.54 to 1.70 mHz> : ";
// The last place types 9, which is above 1.70, so that the ending strikes while the refusal is on
// the screen.
const place places[] = {
    {"MainMenu", {}},
    {"SubMenu", {{"A", antenna_menu}}},
    {"Viewer", {{"I", "LC:0000/0170"}}},
    {"Notice",
        {{"A", antenna_menu}, {"F", freq_prompt}, {"9", "ENTER FREQ <0.54 to 1.70 mHz> : 9"},
            {"Enter", "!!! FREQUENCY range"}}},
};

class EndingsEverywhere : public TerminalFaults,
                          public testing::WithParamInterface<std::tuple<ending, place>> { };

TEST_P(EndingsEverywhere, TheProgramEndsAndGivesTheTerminalBack)
{
    auto [how, where] = GetParam();
    tmux_session s(program());
    ASSERT_TRUE(row_starts(s, 25, main_menu));
    for (const step& next : where.steps) {
        s.send_keys(next.key);
        ASSERT_TRUE(row_starts(s, 25, next.shown)) << next.key << ": " << s.last().row_text(25);
    }
    // Ctrl-C takes the way of a typed key through the terminal; the other signals go straight to
    // the process named in the pid file.
    if (how.signal_number == SIGINT)
        s.send_keys("C-c");
    else
        std::system(
            ("kill -" + std::to_string(how.signal_number) + " " + wait_for_file(dir + "/pid")).c_str());
    expect_terminal_given_back(s, how.signal_number);
}

// Five endings in four places give 20 tests, with names such as SIGTERMInMainMenu.
INSTANTIATE_TEST_SUITE_P(Cases, EndingsEverywhere,
    testing::Combine(testing::ValuesIn(endings), testing::ValuesIn(places)), [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "In" + std::get<1>(info.param).name;
    });

TEST_F(TerminalFaults, AResizeInTheMiddleOfAnEntryKeepsTheTypedTextAndTheEntryGoesOn)
{
    tmux_session s(program());
    ASSERT_TRUE(row_starts(s, 25, main_menu));
    s.send_keys("A");
    ASSERT_TRUE(row_starts(s, 25, "SELECT:  Antenna System"));
    s.send_keys("F");
    const std::string prompt = freq_prompt;
    ASSERT_TRUE(row_starts(s, 25, prompt));
    s.send_text("1.2");
    ASSERT_TRUE(row_starts(s, 25, prompt + "1.2"));
    // Taken with the entry half typed, to compare rows and cursor after the terminal has been too
    // small and large again.
    shown_screen before = s.last();

    s.resize(70, 20);
    ASSERT_TRUE(s.wait_for_text(1, "at least 80 columns and 25 rows"));
    s.resize(80, 25);
    // The row count is tested first, so that row 25 is compared only once the screen has 25 rows
    // again.
    ASSERT_TRUE(s.wait_for([&](const shown_screen& screen) {
        return screen.rows.size() == 25 && screen.row_text(25) == before.row_text(25);
    }));
    shown_screen after = s.last();
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(after.row_text(row), before.row_text(row)) << "row " << row;
    EXPECT_EQ(after.cursor_col, before.cursor_col);
    EXPECT_EQ(after.cursor_row, before.cursor_row);

    // The 5 has to join the kept 1.2 and give 1.25, shown as 1.250. Had the typed text been lost,
    // 5 alone would be out of range and refused.
    s.send_text("5");
    s.send_keys("Enter");
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) {
        return screen.row_text(14).substr(42, 5) == "1.250";
    })) << s.last().row_text(14);
}

// Any key but Y and y, which would quit or restart.
std::string random_keys(int count)
{
    // The seed is fixed, so a failing run can be repeated with the same keys.
    std::mt19937 random(1992);
    std::uniform_int_distribution<int> printable(' ', '~');
    std::string keys;
    // A rejected letter is not counted, so the result has exactly `count` characters.
    while (static_cast<int>(keys.size()) < count) {
        char c = static_cast<char>(printable(random));
        if (c != 'y' && c != 'Y')
            keys += c;
    }
    return keys;
}

TEST_F(TerminalFaults, ABurstOfRandomKeysLeavesTheProgramResponsiveAndTheFormIntact)
{
    tmux_session s(program());
    ASSERT_TRUE(row_starts(s, 25, main_menu));
    s.send_text(random_keys(500));
    // Keys that the printable characters above cannot produce.
    for (const char* key : {"Up", "PageDown", "Home", "F1", "Left", "M-k", "BSpace", "Tab"})
        s.send_keys(key);
    // Escape leaves every entry, sub-menu and the viewer; Enter answers a question with no.
    bool back = false;
    // Where the random keys have led is unknown, so the way back is tried step by step. At 1.5
    // seconds a try, 40 tries give up after about a minute.
    for (int attempt = 0; attempt < 40 && !back; ++attempt) {
        s.send_keys("Escape");
        s.send_keys("Enter");
        back = row_starts(s, 25, main_menu, 1500);
    }
    ASSERT_TRUE(back) << s.last().row_text(25);
    shown_screen screen = s.last();
    for (int row = 2; row <= 24; ++row) {
        std::string shown = screen.row_text(row);
        for (int col = 1; col <= 80; ++col) {
            // Value cells may hold whatever the random keys entered and are left out; the
            // remaining cells of rows 2 to 24 have to match the empty form. A single run is passed
            // by its address with a count of 1.
            if (in_runs(value_runs, 14, col, row) || in_runs(&form::height_ft_value, 1, col, row))
                continue;
            EXPECT_EQ(shown.substr(col - 1, 1), form_rows[row - 1].substr(col - 1, 1))
                << "column " << col << " row " << row << ": " << shown;
        }
    }
}

TEST(NoTerminalInput, StandardInputNotATerminalEndsAtOnceWithOneLine)
{
    std::string dir = make_temp_dir();
    auto start = std::chrono::steady_clock::now();
    // Both outputs of the program go to files, so the exit status from echo is all that reaches
    // the pipe.
    std::string command =
        shell_quote(kelmovix_binary()) + " </dev/null >" + dir + "/out 2>" + dir + "/err; echo $?";
    FILE* pipe = popen(command.c_str(), "r");
    char status[16] = {};
    ASSERT_NE(fgets(status, sizeof status, pipe), nullptr);
    pclose(pipe);
    // Taken after pclose, so the time covers the shell as well as the program.
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_STREQ(status, "1\n");
    EXPECT_LT(took, std::chrono::seconds(1)) << "it must not wait for a terminal that is not there";
    EXPECT_EQ(wait_for_file(dir + "/out", 1000), "");
    std::string err = wait_for_file(dir + "/err", 1000);
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    remove_dir(dir);
}

} // namespace

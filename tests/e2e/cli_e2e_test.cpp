// The command-line modes in a terminal: the batch's progress line goes to the terminal,
// never into the CSV, and --no-bell still starts the calculation screen.
#include "support/files.h"
#include "support/terminal_fixture.h"

#include <string>

namespace {

class CliTerminal : public terminal_test { };

bool shows(const shown_screen& screen, const std::string& text)
{
    for (int row = 1; row <= 25; ++row)
        if (screen.row_text(row).find(text) != std::string::npos)
            return true;
    return false;
}

// The row comes after a pause, so the batch runs over a second with stderr on the terminal.
TEST_F(CliTerminal, ASlowBatchShowsItsProgressOnTheTerminalOnly)
{
    const std::string out = dir + "/out.csv";
    const std::string command =
        "(printf 'field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\\n'; sleep "
        "1.5; "
        "printf '1000,km,1.0,0.25,wl,1,km,0.5\\n') | " +
        shell_quote(kelmovix_binary()) + " batch --output " + shell_quote(out) +
        "; echo \"status $?\"; sleep 30";
    tmux_session s(command);
    ASSERT_TRUE(s.wait_for([](const shown_screen& screen) { return shows(screen, "status 0"); }))
        << s.last().row_text(1) << "\n"
        << s.last().row_text(2);
    EXPECT_EQ(s.last().row_text(1).substr(0, 6), "1 row ") << "the progress line is replaced by the count";
    std::string csv = read_file(out);
    EXPECT_EQ(csv.find("rows"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",37.25881162263451,"), std::string::npos) << csv;
}

TEST_F(CliTerminal, NoBellStartsTheCalculationScreen)
{
    tmux_session s(
        "env LANG=C.UTF-8 " + shell_quote(kelmovix_binary()) + " --no-bell; echo \"status $?\"; sleep 30");
    ASSERT_TRUE(s.wait_for_text(25, "SELECT:")) << s.last().row_text(25);
    s.send_keys("x");
    ASSERT_TRUE(s.wait_for_text(25, "SELECT:"));
    s.send_keys("q");
    ASSERT_TRUE(s.wait_for_text(25, "DO YOU REALLY WANT TO QUIT")) << s.last().row_text(25);
    s.send_keys("Y");
    EXPECT_TRUE(s.wait_for([](const shown_screen& screen) { return shows(screen, "status 0"); }));
}

} // namespace

// An exhibit as the tests read it back: through the strict HTML parser, and as headless Chromium
// renders and prints it (tests/exhibit's checks).
#pragma once

#include "support/binary_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the strict parser read from the page; null, with the failure noted, when it is not valid.
inline nlohmann::json html_read(const std::string& path)
{
    run_outcome run =
        run_command("'" + std::string(KELMOVIX_EXHIBIT_CHECKS) + "/html_check.py' '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json();
}

// What the browser shows and prints, with the pixels of each colour; null when there is no
// browser to ask.
inline nlohmann::json browser_read(
    const std::string& page, const std::string& dir, const std::vector<std::string>& colours)
{
    std::string command =
        "'" + std::string(KELMOVIX_EXHIBIT_CHECKS) + "/browser_check.py' '" + page + "' '" + dir + "'";
    for (const std::string& c : colours)
        command += " '" + c + "'";
    run_outcome run = run_command(command);
    if (run.status == 77)
        return nlohmann::json();
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? nlohmann::json::parse(run.out) : nlohmann::json();
}

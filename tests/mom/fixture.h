#pragma once

#include <fstream>
#include <sstream>
#include <string>

// A stored nec2c output of the decks beside it in tests/mom/fixtures.
inline std::string mom_fixture(const std::string& name)
{
    std::ifstream in(std::string(KELMOVIX_MOM_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

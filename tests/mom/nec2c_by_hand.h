// nec2c run on a test's own deck and read by the test's own few lines, so that a figure the
// program derives from its decks and its reading of nec2c can be held against one that
// shares neither.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// What nec2c printed for `deck`, run in a directory of its own; "" when it did not run.
inline std::string nec2c_output(const std::string& deck)
{
    char dir[] = "/tmp/kelmovix-pin-XXXXXX";
    if (!mkdtemp(dir))
        return "";
    std::string in = std::string(dir) + "/in.nec";
    std::string out = std::string(dir) + "/out.txt";
    std::ofstream(in) << deck;
    std::string text;
    if (std::system(("nec2c -i" + in + " -o" + out + " >/dev/null 2>&1").c_str()) == 0) {
        std::ostringstream read;
        read << std::ifstream(out).rdbuf();
        text = read.str();
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    return text;
}

struct printed_point {
    double phi_deg, e_theta_v_per_m;
};

// The rows of the radiation pattern as printed: theta, phi, three gains, axial ratio, tilt,
// sense, then the magnitude of E(theta).
inline std::vector<printed_point> printed_pattern(const std::string& output)
{
    std::vector<printed_point> points;
    std::size_t at = output.find("RADIATION PATTERNS");
    at = at == std::string::npos ? at : output.find("VOLTS/M", at);
    if (at == std::string::npos)
        return points;
    std::istringstream rows(output.substr(output.find('\n', at) + 1));
    std::string row;
    while (std::getline(rows, row)) {
        std::istringstream fields(row);
        double theta, phi, vertical, horizontal, total, axial, tilt, e_theta;
        std::string sense;
        if (!(fields >> theta >> phi >> vertical >> horizontal >> total >> axial >> tilt >> sense >> e_theta))
            break;
        points.push_back({phi, e_theta});
    }
    return points;
}

// The "INPUT POWER =" of the power budget, in watts; 0 when there is none.
inline double printed_input_power(const std::string& output)
{
    std::size_t at = output.find("INPUT POWER");
    at = at == std::string::npos ? at : output.find('=', at);
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 1);
}

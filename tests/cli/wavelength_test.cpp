// The wavelength each output gives for a frequency: the program's 299.7 km/s over it, in the
// report, the JSON and the radii of the maps' notice circles; and the physical one the
// moment-method model takes a height in wavelengths or degrees on.
#include "support/binary_run.h"
#include "support/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using json = nlohmann::json;

struct wavelength_case {
    const char* freq_mhz;
    const char* printed; // as the report shows it, to the centimetre
    double metres;
    double directional_circle_m; // 10 wavelengths, never beyond 3 km
    const char* station;         // the map's name for a station at 40,-75
};

const wavelength_case wavelength_cases[] = {
    {"1.0", "299.70", 299.7, 2997.0, "station at 40,-75, 1 MHz"},
    {"0.54", "555.00", 555.0, 3000.0, "station at 40,-75, 0.54 MHz"},
    {"1.6", "187.31", 187.3125, 1873.125, "station at 40,-75, 1.6 MHz"},
};

std::string estimate_at(const wavelength_case& c)
{
    return std::string("estimate --field 1000@1km --freq ") + c.freq_mhz +
        " --height 0.25wl --distance 1km --efficiency 0.5";
}

TEST(Wavelength, TheReportAndTheJsonGiveTheProgramsWavelength)
{
    for (const wavelength_case& c : wavelength_cases) {
        SCOPED_TRACE(c.freq_mhz);
        run_outcome text = run_kelmovix(estimate_at(c));
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(std::string("), wavelength ") + c.printed + " m\n"), std::string::npos)
            << text.out;
        run_outcome report = run_kelmovix(estimate_at(c) + " --json");
        ASSERT_EQ(report.status, 0) << report.err;
        EXPECT_NEAR(json::parse(report.out)["wavelength_m"].get<double>(), c.metres, 1e-9);
    }
}

TEST(Wavelength, TheMapsCirclesAreDrawnFromTheStationsFrequency)
{
    std::string dir = make_temp_dir();
    std::ofstream input(dir + "/in.csv");
    input
        << "location,field,field_at,freq_mhz,height,height_unit,efficiency,station_lat,station_lon,lat,lon\n";
    for (const wavelength_case& c : wavelength_cases)
        input << "at " << c.freq_mhz << ",1000,km," << c.freq_mhz << ",0.25,wl,0.5,40.0,-75.0,40.001,-75.0\n";
    input.close();
    run_outcome batch = run_kelmovix("batch '" + dir + "/in.csv' --geojson '" + dir + "/map.geojson'");
    json map = json::parse(read_file(dir + "/map.geojson"));
    remove_dir(dir);
    ASSERT_EQ(batch.status, 0) << batch.err;

    // Each row's station is its own, told apart by its frequency: its wavelength and circles.
    std::map<std::string, std::map<std::string, double>> drawn;
    for (const json& feature : map["features"]) {
        const json& properties = feature["properties"];
        if (properties["kind"] == "station")
            drawn[properties["name"]]["wavelength_m"] = properties["wavelength_m"];
        else if (properties.contains("radius_m"))
            drawn[properties["station"]][properties["kind"]] = properties["radius_m"];
    }
    for (const wavelength_case& c : wavelength_cases) {
        SCOPED_TRACE(c.freq_mhz);
        std::map<std::string, double>& station = drawn[c.station];
        EXPECT_NEAR(station["wavelength_m"], c.metres, 1e-9);
        EXPECT_NEAR(station["nd_notice_circle"], c.metres, 1e-9);
        EXPECT_NEAR(station["da_notice_circle"], c.directional_circle_m, 1e-9);
    }
}

// The wire of tag `tag` in a kept deck, its GW card; empty where there is none.
std::string wire_card(const std::string& deck, int tag)
{
    std::istringstream lines(deck);
    std::string prefix = "GW " + std::to_string(tag) + " ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

// A structure's height in wavelengths or degrees stands on c / f in the model, 74.948 m for 0.25 wl
// at 1 MHz (the chart's 299.7 m would make it 74.925 m); one typed in metres keeps its metres.
TEST(Wavelength, TheModelsWireIsThatManyPhysicalWavelengthsHigh)
{
    const std::string quarter = "74.9481145";
    const struct {
        const char* label;
        std::string command; // DIR stands for the decks' directory
        const char* deck;
        int tag;
        std::string top_m;
    } cases[] = {
        {"estimate, wavelengths",
            "estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5 --mom "
            "--radius 0.3 --keep-deck DIR",
            "structure-grounded.nec", 1, quarter},
        {"estimate, degrees",
            "estimate --field 1000@1km --freq 1.0 --height 90deg --distance 1km --efficiency 0.5 --mom "
            "--radius 0.3 --keep-deck DIR",
            "structure-grounded.nec", 1, quarter},
        {"estimate, metres",
            "estimate --field 1000@1km --freq 1.0 --height 74.925m --distance 1km --efficiency 0.5 --mom "
            "--radius 0.3 --keep-deck DIR",
            "structure-grounded.nec", 1, "74.925"},
        {"estimate's AM tower in degrees",
            "estimate --field 1000@1km --freq 1.0 --height 74.925m --distance 0.3km --efficiency 0.5 "
            "--direction 30 --mom --radius 0.3 --am-tower 90deg --keep-deck DIR",
            "structure-tower.nec", 1, quarter},
        {"batch", "batch --mom --radius 0.3 --keep-deck DIR", "line2-grounded.nec", 1, quarter},
        {"sweep",
            "sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 --radius 0.3 --keep-deck DIR",
            "sweep-0.2500-grounded.nec", 1, quarter},
        {"study, wavelengths",
            "study --am-tower 90deg --freq 1.0 --power 1 --height 0.25wl --distance 0.3km --direction 45 "
            "--radius 0.3 --keep-deck DIR",
            "study-with.nec", 2, quarter},
        {"study, metres",
            "study --am-tower 90deg --freq 1.0 --power 1 --height 74.925m --distance 0.3km --direction 45 "
            "--radius 0.3 --keep-deck DIR",
            "study-with.nec", 2, "74.925"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string dir = make_temp_dir();
        std::string command = c.command;
        for (size_t at; (at = command.find("DIR")) != std::string::npos;)
            command.replace(at, 3, "'" + dir + "/decks'");
        // the batch's rows on its standard input, which the other modes do not read
        run_outcome run = run_kelmovix(command,
            "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n"
            "q,1000,km,1.0,0.25,wl,1,km,0.5\n");
        std::string card = wire_card(read_file(dir + "/decks/" + c.deck), c.tag);
        remove_dir(dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(card.find(" " + c.top_m + " "), std::string::npos) << card;
    }
}

} // namespace

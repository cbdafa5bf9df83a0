// The batch's maps, written to their files as its rows are done.
#pragma once

#include "files/output_target.h"
#include "maps/map_features.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

struct map_paths {
    std::string geojson; // empty: not asked for
    std::string kml;
};

// Each map asked for is written as every output is, put in place by close() once complete,
// so that a failed or interrupted batch leaves what was there. Structures go out as they
// come; the stations, few, are held until the end, each once.
class map_output {
public:
    map_output() = default;
    map_output(const map_output&) = delete;
    map_output& operator=(const map_output&) = delete;

    // The cause when a map cannot be begun; "" when every map asked for is open.
    std::string open(const map_paths& paths);
    void add(const map_structure& structure);
    void add(map_station station);
    // Ends each map and puts it in place; the cause of the first failure, "" when all went.
    std::string close();

private:
    struct file {
        output_target out;
        bool open = false;
        bool first_feature = true;
    };

    file geojson_, kml_;
    std::vector<map_station> stations_;
    std::set<std::tuple<double, double, double>> stations_seen_; // latitude, longitude, wavelength
};

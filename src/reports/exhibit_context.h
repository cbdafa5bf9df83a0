// What an exhibit says of how it was made, so that it can be made again: the program and its
// version, the command line and the input files as they were read.
#pragma once

#include <string>
#include <vector>

struct exhibit_input {
    std::string name, text;
};

struct exhibit_context {
    // "KELMOVIX 1.0"
    std::string program;
    std::string command;
    std::vector<exhibit_input> inputs = {};
    // the station's and the structure's coordinates as given, where they were; WGS84
    std::string station_position = {}, structure_position = {};
    // where the station's position came from
    std::string station_position_source = "as given";
};

// Whether a file name ends in .html or .htm, in any case.
bool exhibit_name_is_html(const std::string& path);
// An input file's text for the exhibit, cut after its first 256 KiB with a note of its size.
std::string exhibit_file_text(const std::string& path);

class html_page;

// The last section: the program, the command and each input file.
void exhibit_reproduction_section(html_page& page, const exhibit_context& context);

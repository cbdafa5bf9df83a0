// The files a run reads and writes, checked against each other before anything is written: no
// output may replace an input or another output, whatever name, link or stream leads to it.
#pragma once

#include <string>
#include <vector>

// A file a run reads or writes: `option` names it in messages ("--geojson"; "" for the input
// FILE), and the name "-" is standard input or output.
struct file_role {
    std::string option;
    std::string name;
};

// "" or the message for the first output that is an input or an earlier output: the same file
// (device and inode) where it exists, the same resolved path where it does not yet. Standard
// input and output count where they are regular files; devices and pipes are never the same
// file, as writing to one replaces nothing. An input that is a directory holds its files: an
// existing file in it is that input too.
std::string file_roles_clash(const std::vector<file_role>& inputs, const std::vector<file_role>& outputs);

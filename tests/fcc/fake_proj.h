// Stand-ins for PROJ's projinfo and cct, written as scripts, so that the choice among
// transformations is seen apart from PROJ's data: each operation's pipeline is a
// "+shift=D" that moves the latitude by D degrees, and "+grid" fails below 30 N, as a
// grid fails outside itself.
#pragma once

#include <fstream>
#include <string>
#include <sys/stat.h>

struct fake_operation {
    const char* summary; // "ID, NAME, ACCURACY, AREA"
    const char* pipeline;
    const char* bbox; // "south,west,north,east"
};

inline void write_script(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
    ::chmod(path.c_str(), 0755);
}

// Writes DIR/projinfo listing the operations and DIR/cct applying them.
template <std::size_t N> void write_fake_proj(const std::string& dir, const fake_operation (&ops)[N])
{
    std::string listing = "Candidate operations found: " + std::to_string(N) + "\n";
    for (std::size_t i = 0; i < N; ++i)
        listing += "-------------------------------------\nOperation No. " + std::to_string(i + 1) + ":\n\n" +
            ops[i].summary + "\n\nPROJ string:\n" + ops[i].pipeline +
            "\n\nWKT2:2019 string:\nCOORDINATEOPERATION[\"x\"," +
            "USAGE[SCOPE[\"unknown\"],BBOX[0,0,1,1]],USAGE[SCOPE[\"unknown\"],BBOX[" + ops[i].bbox +
            "]]]\n\n";
    write_script(dir + "/projinfo", "#!/bin/sh\ncat <<'LIST'\n" + listing + "LIST\n");
    write_script(dir + "/cct",
        "#!/bin/sh\n"
        "shift=0; grid=0\n"
        "for a in \"$@\"; do case $a in +shift=*) shift=${a#+shift=};; +grid) grid=1;; esac; file=$a; done\n"
        "awk -v shift=\"$shift\" -v grid=\"$grid\" '{ if (grid && $1 < 30) { print \"# Record \" NR-1 \" "
        "TRANSFORMATION ERROR: \" $0; "
        "print \" ((null))\"; failed = 1 } else printf \" %.10f  %.10f  0.0000  0.0000\\n\", $1 + shift, $2 }"
        " END { exit failed }' \"$file\"\n");
}

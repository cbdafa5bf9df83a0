// Small FCC tables written for one test: files in a directory of its own, or members
// of a zip, with CR LF line ends as the FCC writes them unless a test asks otherwise.
#pragma once

#include "support/files.h"

#include <archive.h>
#include <archive_entry.h>
#include <fstream>
#include <map>
#include <string>

struct fcc_fixture {
    std::string dir = make_temp_dir();
    ~fcc_fixture() { remove_dir(dir); }

    std::string write(const std::string& name, const std::string& text) const
    {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A zip of the members, each deflated.
    std::string zip(const std::string& name, const std::map<std::string, std::string>& members) const
    {
        std::string path = dir + "/" + name;
        archive* out = archive_write_new();
        archive_write_set_format_zip(out);
        archive_write_open_filename(out, path.c_str());
        for (const auto& [member, text] : members) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, member.c_str());
            archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_write_header(out, entry);
            archive_write_data(out, text.data(), text.size());
            archive_entry_free(entry);
        }
        archive_write_close(out);
        archive_write_free(out);
        return path;
    }
};

// The lines joined, each ended by CR LF.
inline std::string crlf(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

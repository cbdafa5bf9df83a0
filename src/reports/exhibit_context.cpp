/*
 * Reads input files for an exhibit and prints them, after the program and command, as its closing
 * section.
 */
#include "reports/exhibit_context.h"

#include "exhibit/html_page.h"
#include "formats/letter_case.h"

#include <fstream>

namespace {

constexpr std::size_t shown_bytes = 256 * 1024;

} // namespace

bool exhibit_name_is_html(const std::string& path)
{
    std::string name = lower_case(path);
    return name.ends_with(".html") || name.ends_with(".htm");
}

std::string exhibit_file_text(const std::string& path)
{
    // A file that cannot be opened yields an empty text, since nothing is read and the buffer
    // shrinks to zero.
    std::ifstream in(path, std::ios::binary);
    std::string text(shown_bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A full buffer alone does not prove a cut: a file of exactly 262144 bytes fills it too, and
    // peeking for one more byte tells them apart.
    if (in.gcount() == static_cast<std::streamsize>(shown_bytes) &&
        in.peek() != std::char_traits<char>::eof())
        text += "\n[the rest of the file is not shown]\n";
    return text;
}

void exhibit_reproduction_section(html_page& page, const exhibit_context& context)
{
    page.section("Inputs and reproduction");
    page.paragraph("Written by " + context.program +
        ". The same program, version and inputs give the same numbers; the command that wrote this exhibit "
        "was:");
    page.preformatted(context.command);
    for (const exhibit_input& input : context.inputs) {
        page.subheading(input.name);
        page.preformatted(input.text);
    }
}

// An HTML page written whole: sections of headings, paragraphs, tables and figures, each text
// escaped, with the style sheet inline, so that the page needs no network and no script, and
// prints on Letter and A4 alike.
#pragma once

#include <string>
#include <vector>

// A table's rows of cells under its header; the columns from `first_numeric` on are numbers,
// set right.
struct html_table {
    std::string caption;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows = {};
    size_t first_numeric = 1;
};

class html_page {
public:
    // `generator` names the program that wrote the page, for its <meta>.
    html_page(const std::string& title, const std::string& generator);

    // A section begins on a new printed page, the first apart; the one before it ends there.
    void section(const std::string& heading);
    void subheading(const std::string& text);
    void paragraph(const std::string& text);
    // A paragraph that stands out: the verdict.
    void emphasis(const std::string& text);
    // Name and value pairs, one a row.
    void facts(const std::vector<std::pair<std::string, std::string>>& pairs);
    void table(const html_table& table);
    // A picture (an <svg> element the program drew) and its caption.
    void figure(const std::string& svg, const std::string& caption);
    // Text kept as it is, line for line: a command line, an input file.
    void preformatted(const std::string& text);

    // The whole page.
    std::string text() const;

private:
    std::string title_, generator_;
    std::string body_;
    bool in_section_ = false;
};

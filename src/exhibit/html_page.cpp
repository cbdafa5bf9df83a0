/*
 * Builds the page by appending finished markup to one body string, so the order of the calls is
 * the order on the page. Each piece of text is escaped as it is added, and the page is put
 * together round the body only when it is asked for. A section stays open after the call that
 * starts it; a flag remembers this, and either the next section or the final assembly closes it.
 */
#include "exhibit/html_page.h"

#include "exhibit/markup.h"

namespace {

// Sized for the narrower of A4 and Letter with 15 mm margins; the printer's own paper is kept.
const char style_sheet[] =
    R"(body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 10.5pt;
  color: #000; background: #fff; max-width: 180mm; margin: 10mm auto; line-height: 1.35; }
h1 { font-size: 17pt; margin: 0 0 4pt; }
h2 { font-size: 13.5pt; border-bottom: 1.5pt solid #000; padding-bottom: 2pt; margin: 16pt 0 6pt; }
h3 { font-size: 11.5pt; margin: 10pt 0 4pt; }
h2, h3 { break-after: avoid; page-break-after: avoid; }
p { margin: 4pt 0; }
p.verdict { font-weight: bold; font-size: 11.5pt; border: 1.5pt solid #000; padding: 5pt 8pt; }
table { border-collapse: collapse; margin: 6pt 0 10pt; break-inside: avoid; page-break-inside: avoid; }
caption { text-align: left; font-weight: bold; padding-bottom: 3pt; }
th, td { border: 0.75pt solid #808080; padding: 2pt 6pt; vertical-align: top; }
th { background: #e8e8e8; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
table.facts th { background: none; font-weight: normal; color: #333; width: 38%; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
figure { margin: 8pt 0; break-inside: avoid; page-break-inside: avoid; }
figure svg { width: 100%; height: auto; display: block; }
figcaption { font-size: 9.5pt; color: #333; margin-top: 3pt; }
pre { font-size: 8.5pt; white-space: pre-wrap; overflow-wrap: anywhere; border: 0.75pt solid #808080;
  padding: 4pt; background: #f4f4f4; }
section + section { break-before: page; page-break-before: always; }
@page { margin: 15mm; }
@media print { body { margin: 0; max-width: none; } p.verdict { background: none; } }
)";

// Escapes the text itself, so callers pass it raw. The class "n" is the one the style sheet sets
// right with even digits, and its rule matches only td.
std::string cell(const char* tag, const std::string& text, bool numeric)
{
    std::string open = std::string("<") + tag + (numeric ? " class=\"n\">" : ">");
    return open + markup_escaped(text) + "</" + tag + ">";
}

} // namespace

html_page::html_page(const std::string& title, const std::string& generator)
    : title_(title), generator_(generator)
{
}

void html_page::section(const std::string& heading)
{
    // Sections must be siblings, never nested: the style sheet's page break applies to a section
    // that directly follows another.
    if (in_section_)
        body_ += "</section>\n";
    body_ += "<section>\n<h2>" + markup_escaped(heading) + "</h2>\n";
    in_section_ = true;
}

void html_page::subheading(const std::string& text)
{
    body_ += "<h3>" + markup_escaped(text) + "</h3>\n";
}

void html_page::paragraph(const std::string& text)
{
    body_ += "<p>" + markup_escaped(text) + "</p>\n";
}

void html_page::emphasis(const std::string& text)
{
    // The class name ties this paragraph to the style sheet's p.verdict rules, on screen and in
    // print.
    body_ += "<p class=\"verdict\">" + markup_escaped(text) + "</p>\n";
}

void html_page::facts(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    body_ += "<table class=\"facts\">\n<tbody>\n";
    for (const auto& [name, value] : pairs)
        body_ += "<tr>" + cell("th", name, false) + cell("td", value, false) + "</tr>\n";
    body_ += "</tbody>\n</table>\n";
}

void html_page::table(const html_table& table)
{
    body_ += "<table>\n";
    if (!table.caption.empty())
        body_ += "<caption>" + markup_escaped(table.caption) + "</caption>\n";
    body_ += "<thead>\n<tr>";
    for (const std::string& h : table.header)
        body_ += cell("th", h, false);
    body_ += "</tr>\n</thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : table.rows) {
        body_ += "<tr>";
        // Columns count from 0, so with first_numeric at 1 a row of three cells has its first set
        // as text and the other two as numbers. Rows are written at their own length, with no
        // filling up to the header's.
        for (size_t i = 0; i < row.size(); i++)
            body_ += cell("td", row[i], i >= table.first_numeric);
        body_ += "</tr>\n";
    }
    body_ += "</tbody>\n</table>\n";
}

void html_page::figure(const std::string& svg, const std::string& caption)
{
    // The picture goes in as markup, unescaped, so it must be a complete element already; only the
    // caption is escaped.
    body_ += "<figure>\n" + svg + "<figcaption>" + markup_escaped(caption) + "</figcaption>\n</figure>\n";
}

void html_page::preformatted(const std::string& text)
{
    body_ += "<pre>" + markup_escaped(text) + "</pre>\n";
}

std::string html_page::text() const
{
    // The last section's end tag goes into the result and not into body_, so the page can be asked
    // for repeatedly and still be added to afterwards. The style sheet is left unescaped, because
    // HTML does not decode references inside a style element and its quotes would break.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        markup_escaped(title_) + "</title>\n<meta name=\"generator\" content=\"" +
        markup_escaped(generator_) +
        "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<style>\n" +
        style_sheet + "</style>\n</head>\n<body>\n<h1>" + markup_escaped(title_) + "</h1>\n" + body_ +
        (in_section_ ? "</section>\n" : "") + "</body>\n</html>\n";
}

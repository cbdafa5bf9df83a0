// A page of every part, its texts as hostile as input gets, read back by a strict HTML parser:
// valid, asking nothing of the network, and every text shown as it was typed.
#include "exhibit/azimuth_chart.h"
#include "exhibit/curve_styles.h"
#include "exhibit/html_page.h"
#include "exhibit/polar_chart.h"
#include "exhibit/site_sketch.h"
#include "support/binary_run.h"
#include "support/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Each ends an element, an attribute or a comment, or holds a character HTML refuses.
const std::vector<std::string> hostile = {
    "</title><script>alert(1)</script>",
    "\" onload=\"x",
    "' id='y",
    "<!-- ]]> -->",
    "a & b &amp; &#0; &lt;",
    "\x1b[31mred\x1b[0m \xC2\x9B",
    "</svg></figure><img src=http://example.com/x>",
    "\xFF\xFE bad bytes",
};

const std::string fffd = "\xEF\xBF\xBD";

// The text as the page shows it: controls and bytes that are not UTF-8 as U+FFFD.
std::string shown(const std::string& text)
{
    std::string out = text;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\x1b", fffd}, {"\xC2\x9B", fffd}, {"\xFF", fffd}, {"\xFE", fffd}})
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
            out.replace(at, from.size(), to);
    return out;
}

nlohmann::json checked(const std::string& page, std::string& error)
{
    std::string dir = make_temp_dir();
    std::string path = dir + "/page.html";
    std::ofstream(path, std::ios::binary) << page;
    run_outcome run =
        run_command(std::string("'") + KELMOVIX_EXHIBIT_CHECKS + "/html_check.py' '" + path + "'");
    remove_dir(dir);
    error = run.err;
    if (run.status != 0)
        return nullptr;
    return nlohmann::json::parse(run.out);
}

TEST(HtmlPage, EveryTextIsEscapedWhereverItGoes)
{
    for (const std::string& text : hostile) {
        html_page page(text, text);
        page.section(text);
        page.subheading(text);
        page.paragraph(text);
        page.emphasis(text);
        page.facts({{text, text}});
        page.table({.caption = text, .header = {text, text}, .rows = {{text, text}}});
        svg_picture picture(10, 10, text);
        picture.text({1, 1}, text, 3);
        page.figure(picture.markup(), text);
        page.preformatted(text);
        page.section("Second " + text);

        std::string error;
        nlohmann::json seen = checked(page.text(), error);
        ASSERT_FALSE(seen.is_null()) << error << "\n" << page.text();
        std::string expected = shown(text);
        EXPECT_EQ(seen["title"], expected);
        EXPECT_EQ(seen["headings"], (nlohmann::json{expected, "Second " + expected}));
        EXPECT_EQ(seen["captions"], nlohmann::json{expected});
        EXPECT_EQ(seen["pictures"], nlohmann::json{expected});
        std::string body = seen["text"];
        size_t count = 0;
        for (size_t at = body.find(expected); at != std::string::npos; at = body.find(expected, at + 1))
            count++;
        // the h1, the section's h2, h3, p, verdict, both fact cells, caption, two header and two
        // body cells, the picture's title and text, the caption and the preformatted text
        EXPECT_EQ(count, 17u) << expected << "\n" << body;
    }
}

TEST(HtmlPage, ThePicturesAreValidInsideIt)
{
    std::vector<double> pattern, excess;
    for (int a = 0; a < 360; a++) {
        pattern.push_back(a == 344 ? 0.0 : 500.0 + a);
        excess.push_back(a == 344 ? NAN : -1.0 + a / 100.0);
    }
    polar_chart polar{"Pattern & <limit>", "sub", polar_scale_for(plot_scale::db, 600.0, {&pattern}),
        {{"limit \"std\"", pattern, limit_curve}, {"with", pattern, with_curve}},
        plot_mark{344, 0.0, {"largest excess < 3 dB", "x"}}};
    azimuth_chart by_azimuth{
        "Excess", "sub", "dB", "0 dB", {{"with 'all'", excess, with_curve}}, plot_mark{100, 0.0, {"m"}}};
    site_sketch sketch{"Site", "sub", {{"A", 0, 0, ""}, {"B", 10, 80, ""}},
        {{"<tank>", 300, -900, "#c8102e"}}, {{"1 wl", 300, detuned_curve}}, {{"#c8102e", "notice & more"}}};
    html_page page("Pictures", "test");
    page.section("Plots");
    page.figure(polar_chart_svg(polar), "polar");
    page.figure(azimuth_chart_svg(by_azimuth), "excess");
    page.figure(site_sketch_svg(sketch), "sketch");
    std::string error;
    nlohmann::json seen = checked(page.text(), error);
    ASSERT_FALSE(seen.is_null()) << error;
    EXPECT_EQ(seen["pictures"], (nlohmann::json{"Pattern & <limit>", "Excess", "Site"}));
    std::string body = seen["text"];
    for (const char* label :
        {"limit \"std\"", "largest excess < 3 dB", "with 'all'", "<tank>", "notice & more", "N"})
        EXPECT_NE(body.find(label), std::string::npos) << label;
}

} // namespace

#!/usr/bin/python3
"""A strict reader of an HTML page: parses it with html5lib in strict mode, which fails on
any parse error, checks that the page asks for nothing from the network and runs no
script, and prints what it holds as JSON for the test to compare: the title, the section
headings, the table captions and header cells, each table's body rows of cells, the
pictures' titles and the whole text.

Usage: html_check.py FILE
"""
import json
import sys

import html5lib

HTML = "{http://www.w3.org/1999/xhtml}"
SVG = "{http://www.w3.org/2000/svg}"
# the attributes with which an element fetches something
LOADING = {"src", "href", "action", "data", "poster", "srcset", "background"}


def text_of(element):
    return "".join(element.itertext())


def table_of(table):
    caption = table.find(HTML + "caption")
    rows = [[text_of(cell) for cell in row if cell.tag in (HTML + "th", HTML + "td")]
            for body in table.iter(HTML + "tbody") for row in body.iter(HTML + "tr")]
    return {"caption": text_of(caption) if caption is not None else "", "rows": rows}


def main():
    with open(sys.argv[1], "rb") as page:
        try:
            tree = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True).parse(page)
        except html5lib.html5parser.ParseError as error:
            print(f"not valid HTML: {error}", file=sys.stderr)
            return 1
    for element in tree.iter():
        tag = element.tag if isinstance(element.tag, str) else ""
        if tag in (HTML + "script", HTML + "link", HTML + "img", HTML + "iframe", SVG + "script", SVG + "image"):
            print(f"the page loads or runs something: <{tag}>", file=sys.stderr)
            return 1
        for name, value in element.attrib.items():
            local = name.split("}")[-1] if isinstance(name, str) else str(name[-1])
            if local.startswith("on") or local in LOADING or (local == "style" and "url(" in value):
                print(f"the page loads or runs something: {name}={value!r}", file=sys.stderr)
                return 1
        if tag == HTML + "style" and "url(" in text_of(element):
            print("the style sheet loads something", file=sys.stderr)
            return 1
    result = {
        "title": text_of(tree.find(f"{HTML}head/{HTML}title")),
        "headings": [text_of(h) for h in tree.iter(HTML + "h2")],
        "captions": [text_of(c) for c in tree.iter(HTML + "caption")],
        "header_cells": [text_of(c) for c in tree.iter(HTML + "th")],
        "tables": [table_of(t) for t in tree.iter(HTML + "table")],
        "pictures": [text_of(svg.find(SVG + "title")) for svg in tree.iter(SVG + "svg")],
        "text": text_of(tree.find(HTML + "body")),
    }
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())

// Text put into HTML or SVG: escaped so that no input can open an element, end an attribute or
// carry a character the markup may not hold.
#pragma once

#include <string>

// `text` for an element's content or a double-quoted attribute value: & < > " ' as references,
// control characters (tab and line ends apart), noncharacters and bytes that are not UTF-8 as U+FFFD.
std::string markup_escaped(const std::string& text);

// A number for a coordinate or a length: fixed with two decimals, "0" for what is not finite, so
// that no NaN reaches the picture.
std::string markup_number(double value);

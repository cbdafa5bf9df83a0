// Text from a CSV cell, an option, a file name or a child's output, as a message may echo it:
// nothing in it can move the cursor, change colours or hide what follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// As many characters as a message echoes of one value before it cuts it short.
constexpr std::size_t echo_limit = 64;
// As many as it keeps of a file's name, or of a child's message, which may name a path or two.
constexpr std::size_t message_limit = 400;

// `text` with its control characters made visible: C0 controls but the tab in caret
// notation ("^[", "^@", "^?"), C1 controls and the bidirectional controls as "\u009b" and "\u202e", and each
// byte that is not UTF-8 as "\xe9". Past `limit` characters it is cut, marked with
// "... (N bytes)".
std::string visible_text(std::string_view text, std::size_t limit = echo_limit);

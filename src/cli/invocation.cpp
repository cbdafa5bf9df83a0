#include "cli/invocation.h"

#include <vector>

namespace {

std::vector<std::string> words;

// A word a shell reads back as it is: bare when it holds only safe characters, else in single
// quotes, a quote in it closed, escaped and opened again.
std::string shell_word(const std::string& word)
{
    bool safe = !word.empty();
    for (char c : word) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string("@%+=:,./_-").find(c) != std::string::npos;
        safe = safe && plain;
    }
    if (safe)
        return word;
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

void invocation_keep(int argc, char** argv)
{
    words.assign(argv, argv + argc);
    if (!words.empty())
        words.front() = "kelmovix";
}

std::string invocation_text()
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + shell_word(w);
    return text;
}

std::string invocation_program()
{
    return "KELMOVIX " KELMOVIX_VERSION;
}

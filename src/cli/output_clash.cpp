/*
 * Compares each output with the inputs and the outputs before it, by the file reached rather than
 * by the name's spelling, and words the first clash as a message.
 */
#include "cli/output_clash.h"

#include "formats/visible_text.h"

#include <filesystem>

namespace {

// The same file by its inode where both exist, else the same name once made absolute and
// cleaned of its dots and links.
bool same_file(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Fails when either file does not exist, as with an output still to be made; the names are
    // then compared.
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return a == b;
    std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec);
    return ec ? a == b : pa == pb;
}

} // namespace

std::string output_clash(const std::vector<named_path>& inputs, const std::vector<named_path>& outputs)
{
    for (size_t i = 0; i < outputs.size(); i++) {
        const named_path& out = outputs[i];
        if (out.path.empty())
            continue;
        for (const named_path& in : inputs)
            if (!in.path.empty() && same_file(in.path, out.path))
                return out.option + " " + visible_text(out.path) + " is the input of " + in.option +
                    ": give the output a file of its own";
        // Looking only at earlier outputs tests each pair once, and the message names the later
        // option first.
        for (size_t j = 0; j < i; j++)
            if (!outputs[j].path.empty() && same_file(outputs[j].path, out.path))
                return out.option + " " + visible_text(out.path) + " is also the file of " +
                    outputs[j].option + ": give each output a file of its own";
    }
    return "";
}

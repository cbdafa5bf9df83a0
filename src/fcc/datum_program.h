// Where kelmovix-datum is, and where it keeps its cache.
#pragma once

#include <string>

namespace fcc {

// Beside this program (the build tree), else in the package's libexec/kelmovix beside its bin.
std::string default_datum_program();

// $XDG_CACHE_HOME/kelmovix, else $HOME/.cache/kelmovix; empty when neither is an absolute path.
std::string default_datum_cache_dir();

} // namespace fcc

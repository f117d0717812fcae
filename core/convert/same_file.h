// Whether two program file names name the same file, however they are
// spelt: drive letters or native paths, other case, "." and ".." steps,
// links.
#pragma once

#include <string>

namespace karvel {

bool SameFile(const std::string& a, const std::string& b);

}  // namespace karvel

// The file of the same stem as another, with another extension, found as
// program file names are (any case).
#pragma once

#include <string>

namespace karvel {

// `path` with its extension (from the last "." of its last component)
// replaced by `extension` (".DZX"); `path` and the extension when it has none.
std::string WithExtension(const std::string& path, const std::string& extension);

// WithExtension(path, extension) when that file exists, otherwise "".
std::string FileBeside(const std::string& path, const std::string& extension);

}  // namespace karvel

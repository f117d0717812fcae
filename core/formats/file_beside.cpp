/*
 * Swaps a path's extension and, in FileBeside, returns the new path only if a file is found there.
 */
#include "core/formats/file_beside.h"

#include "platform/files.h"

namespace karvel {

std::string WithExtension(const std::string& path, const std::string& extension) {
  const size_t slash = path.find_last_of("\\/");
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  // A dot in a folder name is no extension: "a.b/c" with ".txt" becomes "a.b/c.txt".
  const std::string stem = dot == std::string::npos || dot < name_start ? path : path.substr(0, dot);
  return stem + extension;
}

std::string FileBeside(const std::string& path, const std::string& extension) {
  const std::string name = WithExtension(path, extension);
  return FindName(name) == FoundKind::kFile ? name : "";
}

}  // namespace karvel

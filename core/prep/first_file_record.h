// The file chosen last with Convert and Rename's "Select First File", kept
// for the whole program run. The renaming takes its source names from it.
#pragma once

#include <string>

namespace karvel {

struct FirstFileRecord {
  std::string path;  // full path of the file
  std::string name;  // its bare file name, the end of `path`

  // The path without the name, so that it ends with a separator.
  std::string SourceFolder() const;
  // The first 8 characters of the name, normally FILE____.
  std::string SourcePrefix() const;
};

}  // namespace karvel

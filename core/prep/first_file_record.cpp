/*
 * Derives the renaming's source folder and prefix; a path not ending in name gives an empty
 * folder.
 */
#include "core/prep/first_file_record.h"

namespace karvel {

std::string FirstFileRecord::SourceFolder() const {
  return path.ends_with(name) ? path.substr(0, path.size() - name.size()) : std::string();
}

std::string FirstFileRecord::SourcePrefix() const { return name.substr(0, 8); }

}  // namespace karvel

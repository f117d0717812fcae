/*
 * Asks Ui for a folder and gives folder paths a uniform ending.
 */
#include "ui/forms/folder_picker.h"

#include <optional>

#include "core/prep/profile_paths.h"

namespace karvel {

bool FolderPicker::Browse(Ui& ui) {
  std::optional<std::string> chosen = ui.PickFolder({root, initial, title});
  if (!chosen || chosen->empty()) return false;
  path = std::move(*chosen);
  return true;
}

// The empty test comes first because back() needs at least one character.
std::string WithTrailingBackslash(std::string path) {
  if (path.empty() || !IsPathSeparator(path.back())) path += '\\';
  return path;
}

}  // namespace karvel

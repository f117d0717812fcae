// The folder picker of the preparation forms, over Ui::PickFolder.
#pragma once

#include <string>

#include "ui/forms/ui.h"

namespace karvel {

class FolderPicker {
 public:
  std::string path;     // the chosen folder's path (the result)
  std::string root;     // folder at which browsing starts; empty: the desktop
  std::string initial;  // folder selected when the picker opens; empty: none
  std::string title;    // instruction line; empty: "Open"

  // Shows the picker. True, with `path` filled, when the user chose a
  // folder that has a path; false otherwise, `path` unchanged.
  bool Browse(Ui& ui);
};

// How the forms store a chosen folder: with a backslash appended unless the
// path already ends with a separator (C:\GPR_working gives C:\GPR_working\;
// a drive root keeps its one backslash).
std::string WithTrailingBackslash(std::string path);

}  // namespace karvel

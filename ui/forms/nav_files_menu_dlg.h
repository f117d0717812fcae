// The navigation-files menu of the continuous method: its buttons, used from
// the top down, open Make XYZ Files, Make MRK Files for Edit and Make MRK
// Files. It has no close button; Esc or the close box closes it.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CNavFilesMenuDlg : public Form {
 public:
  static constexpr const char* kClassName = "CNavFilesMenuDlg";
  // Control IDs.
  static constexpr int kMakeXyz = 1140;
  static constexpr int kMakeMedt = 3;
  static constexpr int kMakeMrk = 1139;
  static constexpr int kHelp = 1022;

  CNavFilesMenuDlg(Ui& ui, AppState& state);
};

}  // namespace karvel

// Make MRK Files: checks every edited MEDT listing and writes the profile's
// mark file. The error report box shows the file number of the listing in
// error, for the user to edit it again.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CMakeMrkDlg : public Form {
 public:
  static constexpr const char* kClassName = "CMakeMrkDlg";
  // Control IDs.
  static constexpr int kErrorFile = 1025;
  static constexpr int kRun = 1010;
  static constexpr int kHelp = 1022;

  CMakeMrkDlg(Ui& ui, AppState& state);

 private:
  void Run();

  AppState& state_;
};

}  // namespace karvel

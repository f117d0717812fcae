// Make MRK Files for Edit: searches the marks of every profile's DZT file
// and writes its MEDT listing for the user to correct. The error report box
// shows the file number of a profile in error.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CMakeMedtDlg : public Form {
 public:
  static constexpr const char* kClassName = "CMakeMedtDlg";
  // Control IDs.
  static constexpr int kErrorFile = 1025;
  static constexpr int kRun = 1010;
  static constexpr int kHelp = 1022;

  CMakeMedtDlg(Ui& ui, AppState& state);

 private:
  void Run();

  AppState& state_;
};

}  // namespace karvel

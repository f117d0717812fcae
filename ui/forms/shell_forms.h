// The shell's forms: the credits form shown at start-up, the main menu and
// the About box.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

// Result of the credits form when "Quit" ended the program.
inline constexpr int kIdCreditsQuit = 1121;

class CCreditsDlg : public Form {
 public:
  static constexpr const char* kClassName = "CCreditsDlg";
  CCreditsDlg(Ui& ui, AppState& state);
};

class CMainMenuDlg : public Form {
 public:
  static constexpr const char* kClassName = "CMainMenuDlg";
  // Button IDs.
  static constexpr int kConvertAndRename = 1147;
  static constexpr int kAlignProfiles = 1000;
  static constexpr int kTomogrid = 1022;
  static constexpr int kHelp = 1122;
  static constexpr int kInputParameters = 1060;
  // System-menu command of the About item.
  static constexpr int kAboutCommand = 16;
  // Menu-bar command of Tools, Navigation from Positions.
  static constexpr int kNavFromPositionsCommand = 32;

  CMainMenuDlg(Ui& ui, AppState& state);

 protected:
  void OnInit() override;
  void OnSysCommand(int command) override;

 private:
  // Opens a feature form; the main menu ignores its result.
  template <typename F>
  void OpenFeature();

  AppState& state_;
};

class CAboutDlg : public Form {
 public:
  static constexpr const char* kClassName = "CAboutDlg";
  CAboutDlg(Ui& ui, AppState& state);
};

}  // namespace karvel

// Convert and Rename: brings the files straight off the radar unit
// (FILE____007.DZT) into the survey's naming scheme (FILE7.DZT) in an output
// folder, and can then have the external converter Formex.exe convert the
// copies to the SIR-2000 layout.
#pragma once

#include <string>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CRenameConvertDlg : public Form {
 public:
  static constexpr const char* kClassName = "CRenameConvertDlg";
  // Control IDs.
  static constexpr int kOutputDir = 1003;
  static constexpr int kFirstFileList = 1006;
  static constexpr int kSelectFirst = 1007;
  static constexpr int kLastFileList = 1010;
  static constexpr int kSelectLast = 1148;
  static constexpr int kSelectOutput = 1124;
  static constexpr int kJustRename = 1011;
  static constexpr int kRenameAndConvert = 1150;
  static constexpr int kHelp = 1149;
  // Hidden: the file numbers read from the selected files, and the
  // reversal choice of Align Profiles' field set, never made on this form
  // (so the list entries carry no marker).
  static constexpr int kStartNumber = 1026;
  static constexpr int kEndNumber = 1027;
  static constexpr int kEven = 1004;
  static constexpr int kOdd = 1005;
  static constexpr int kAll = 1023;
  static constexpr int kNone = 1024;

  static constexpr const char* kMessageTitle = "Align Profiles Message";

  CRenameConvertDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void SelectFile(bool first);
  void SelectOutputDirectory();
  void Rename(bool convert);
  void Say(const std::string& text);

  AppState& state_;
  std::string outputDir_ = "C:\\GPR_Data\\";
  int startNumber_ = 0;
  int endNumber_ = 0;
};

}  // namespace karvel

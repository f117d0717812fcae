// Align Profiles: turns the raw profile files of a survey into the aligned
// set that every later step reads. Profiles collected in the opposite
// direction are reversed (by the parity of their file numbers), the others
// copied unchanged, into one output folder, or in place when the output
// folder is left blank. A completed run fixes the survey's working
// directory, root and file range, writes the file-set section of the
// parameter file, and leads on to the survey-method chooser.
//
// Files are chosen in list mode (every file picked, each list entry ending
// in its reversal marker) or in range mode (the first file picked and the
// last file number submitted).
#pragma once

#include <string>
#include <vector>

#include "core/prep/align_run.h"
#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CAlignProfilesDlg : public Form {
 public:
  static constexpr const char* kClassName = "CAlignProfilesDlg";
  // Control IDs.
  static constexpr int kOutputDir = 1003;
  static constexpr int kEven = 1004;
  static constexpr int kOdd = 1005;
  static constexpr int kAll = 1023;
  static constexpr int kNone = 1024;
  static constexpr int kFileList = 1006;
  static constexpr int kSelectFiles = 1007;
  static constexpr int kEndEntry = 1028;
  static constexpr int kSubmitEnd = 1029;
  static constexpr int kStartNumber = 1026;
  static constexpr int kEndNumber = 1027;
  static constexpr int kCycleCount = 1030;    // hidden
  static constexpr int kCurrentCycle = 1031;  // hidden
  static constexpr int kWriteYes = 1065;      // hidden
  static constexpr int kWriteNo = 1066;       // hidden
  static constexpr int kBrowse = 1124;
  static constexpr int kRun = 1008;
  static constexpr int kReset = 1009;
  static constexpr int kHelp = 1022;

  static constexpr const char* kMessageTitle = kAlignMessageTitle;
  static constexpr const char* kConfirmTitle = kAlignConfirmTitle;

  CAlignProfilesDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void SelectFiles();
  void SubmitEndFile();
  void Browse();
  // Runs the steps of AlignRun in order, then leads on to the survey-method
  // chooser.
  void Run();
  void Reset();

  std::vector<std::string>& Entries() { return Get(kFileList).items; }
  void Say(const std::string& text);

  AppState& state_;
  std::string outputDir_ = "C:\\GPR_working\\";
  int reverseChoice_ = -1;
  int endEntry_ = 0;
  int startNumber_ = 0;
  int endNumber_ = 0;
  int cycleCount_ = 1;
  int currentCycle_ = 1;
  int writeParamFile_ = 0;  // 0 yes, 1 no
};

}  // namespace karvel

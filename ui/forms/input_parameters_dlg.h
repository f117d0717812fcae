// Input Parameters: the user types the survey parameters in by hand instead
// of going through the earlier features. Run checks them, stores them in the
// survey record and writes both sections of the parameter file.
#pragma once

#include <string>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CInputParametersDlg : public Form {
 public:
  static constexpr const char* kClassName = "CInputParametersDlg";
  // Control IDs.
  static constexpr int kOutputDirectory = 1003;
  static constexpr int kRoot = 1027;
  static constexpr int kFirstFile = 1061;
  static constexpr int kLastFile = 1063;
  static constexpr int kUnitMarker = 1015;
  static constexpr int kProfileSeparation = 1026;
  static constexpr int kMinAlongProfile = 1019;
  static constexpr int kMaxAlongProfile = 1020;
  static constexpr int kXProfiling = 1011;
  static constexpr int kYProfiling = 1012;
  static constexpr int kWriteYes = 1065;  // hidden
  static constexpr int kWriteNo = 1066;   // hidden
  static constexpr int kInput = 1022;     // hidden
  static constexpr int kRun = 1008;
  static constexpr int kHelp = 1123;

  // Title of the form's messages.
  static constexpr const char* kMessageTitle = "INPUT PARAMETERS Message";

  // Limits of the names built from the values typed here.
  static constexpr size_t kMaxDirectoryChars = 99;  // read back as one token
  static constexpr size_t kMaxRootChars = 30;
  static constexpr size_t kMaxFileNumberChars = 7;
  static constexpr size_t kMaxFileNameChars = 119;

  CInputParametersDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void Run();
  void ReadParameterFile();
  // Shows `text` under the form's title.
  void Say(const std::string& text);

  SurveyParameters& survey_;
  std::string outputDirectory_ = "c:\\GPR_working";
  std::string root_;
  int firstFile_ = 0;
  int lastFile_ = 0;
  float unitMarker_ = 1;
  float profileSeparation_ = 1;
  float minAlongProfile_ = 0;
  float maxAlongProfile_ = 0;
  int profilingDirection_ = -1;  // -1 none, 0 x, 1 y
  int writeChoice_ = 0;          // 0 "yes", 1 "no"
};

}  // namespace karvel

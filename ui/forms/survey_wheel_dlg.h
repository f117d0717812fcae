// Survey Wheel Method: the survey grid entered region by region, and the Run
// that writes the coordinate and mark files of every profile and then opens
// the slice form in place of this one.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"
#include "ui/forms/region_grid_editor.h"

namespace karvel {

class CSurveyWheelDlg : public Form {
 public:
  static constexpr const char* kClassName = "CSurveyWheelDlg";
  // Control IDs.
  static constexpr int kXDirection = 1095;
  static constexpr int kYDirection = 1096;
  static constexpr int kRegionCount = 1093;
  static constexpr int kProfileSeparation = 1094;
  static constexpr int kSubmitLayout = 1090;
  static constexpr int kRegionNumber = 1084;
  static constexpr int kStart = 1085;
  static constexpr int kEnd = 1086;
  static constexpr int kProfiles = 1087;
  static constexpr int kSubmitRegion = 1091;
  static constexpr int kFirstFile = 1089;
  static constexpr int kLastFile = 1092;
  static constexpr int kRun = 1010;
  static constexpr int kHelp = 1009;
  static constexpr int kPageHelp = 1022;  // hidden and disabled
  static constexpr int kMap = 1137;       // hidden and disabled

  CSurveyWheelDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void SubmitLayout();
  void SubmitRegionEntry();
  void Run();

  AppState& state_;
  RegionGridEditor grid_;
  int profilingDirection_ = 1;  // -1 none, 0 x, 1 y
};

}  // namespace karvel

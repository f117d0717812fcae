// Make XYZ Files: the survey grid entered region by region (Submit (2) and
// Submit (3)), and the Run that writes one coordinate file per profile.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"
#include "ui/forms/region_grid_editor.h"

namespace karvel {

class CMakeXyzDlg : public Form {
 public:
  static constexpr const char* kClassName = "CMakeXyzDlg";
  // Control IDs.
  static constexpr int kXProfiling = 1011;
  static constexpr int kYProfiling = 1012;
  static constexpr int kRegionCount = 1014;
  static constexpr int kUnitMarker = 1015;
  static constexpr int kProfileSeparation = 1026;
  static constexpr int kSubmitLayout = 1016;
  static constexpr int kRegionNumber = 1018;
  static constexpr int kStart = 1019;
  static constexpr int kEnd = 1020;
  static constexpr int kProfiles = 1021;
  static constexpr int kSubmitRegion = 1017;
  static constexpr int kFirstFile = 1027;
  static constexpr int kLastFile = 1059;
  static constexpr int kWriteYes = 1065;
  static constexpr int kWriteNo = 1066;
  static constexpr int kRun = 1010;
  static constexpr int kHelp = 1022;

  CMakeXyzDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void SubmitLayout();
  void SubmitRegionEntry();
  void Run();

  AppState& state_;
  RegionGridEditor grid_;
  int profilingDirection_ = -1;  // -1 none, 0 x, 1 y
  int writeChoice_ = 0;  // 0 "yes", 1 "no"
};

}  // namespace karvel

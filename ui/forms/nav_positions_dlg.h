// "Navigation from Positions", opened from the main menu's Tools menu: the
// mark and coordinate files of a range of profiles made from the position
// tracks recorded beside their data files (GPS or total station), with the
// survey grid written to GRID.txt. The form takes its fields and shows the
// report; the work is MakeNavFromPositions.
#pragma once

#include <string>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CNavPositionsDlg : public Form {
 public:
  static constexpr const char* kClassName = "CNavPositionsDlg";
  // Control IDs.
  static constexpr int kFromDzg = 1201;
  static constexpr int kFromGps = 1202;
  static constexpr int kFromCsv = 1203;
  static constexpr int kDataFolder = 1210;
  static constexpr int kFirstFile = 1211;
  static constexpr int kLastFile = 1212;
  static constexpr int kEpsg = 1213;
  static constexpr int kEvery = 1214;
  static constexpr int kGivenGrid = 1215;
  static constexpr int kOriginEast = 1216;
  static constexpr int kOriginNorth = 1217;
  static constexpr int kRotation = 1218;
  static constexpr int kReport = 1220;
  static constexpr int kRun = 1230;

  CNavPositionsDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void Run();

  int format_ = 0;  // 0 DZG, 1 GPS, 2 CSV
  std::string folder_;
  int first_ = 0;
  int last_ = 0;
  int epsg_ = 0;
  int every_ = 1;
  int givenGrid_ = 0;
  double originEast_ = 0;
  double originNorth_ = 0;
  double rotation_ = 0;
};

}  // namespace karvel

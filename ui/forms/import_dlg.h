// "Import Field Folder", opened from the main menu's File menu: a field
// folder as the unit and the crew left it made into a working survey
// (ImportFieldFolder). Propose fills the cell size and the slice count with
// the values the import would choose; Import runs it with the values in the
// form, with progress and Cancel, and opens the slice form with the
// proposed job's values, submitted and run first when "Slice at once" is
// checked (the run then offers its slices to the viewer).
#pragma once

#include <string>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

struct ImportRequest;

class CImportDlg : public Form {
 public:
  static constexpr const char* kClassName = "CImportDlg";
  static constexpr const char* kMessageTitle = "Import Field Folder Message";
  // Control IDs.
  static constexpr int kFieldFolder = 1301;
  static constexpr int kBrowseField = 1302;
  static constexpr int kWorkFolder = 1303;
  static constexpr int kBrowseWork = 1304;
  static constexpr int kReplace = 1305;
  static constexpr int kPositionsFound = 1310;  // radio group: found, DZG, GPS, tables, region grid
  static constexpr int kPositionsDzg = 1311;
  static constexpr int kPositionsGps = 1312;
  static constexpr int kPositionsTables = 1313;
  static constexpr int kPositionsRegion = 1314;
  static constexpr int kLinesAlongY = 1315;
  static constexpr int kSpacing = 1316;
  static constexpr int kLength = 1317;
  static constexpr int kZigzag = 1318;
  static constexpr int kOffsetAlong = 1320;
  static constexpr int kOffsetAcross = 1321;
  static constexpr int kCell = 1322;
  static constexpr int kSlices = 1323;
  static constexpr int kSliceAtOnce = 1324;
  static constexpr int kReport = 1330;
  static constexpr int kPropose = 1340;
  static constexpr int kImport = 1341;

  CImportDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  // The request of the form's values; false (with a message) when one is missing.
  bool TakeRequest(ImportRequest& request);
  void Browse(int id, const std::string& title);
  void Propose();
  void Import();

  AppState& state_;
  std::string field_;
  std::string work_;
  int replace_ = 0;
  int positions_ = 0;
  int alongY_ = 0;
  double spacing_ = 0;
  double length_ = 0;
  int zigzag_ = 0;
  double offsetAlong_ = 0;
  double offsetAcross_ = 0;
  double cell_ = 0;  // 0: proposed by the import
  int slices_ = 0;   // 0: proposed by the import
  int sliceAtOnce_ = 0;
};

}  // namespace karvel

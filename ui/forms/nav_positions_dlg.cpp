/*
 * Collects the settings for turning a range of position files into navigation files, starts the
 * work and shows its report. The constructor adds the controls and loads the fields into them; Run
 * reads them back through DoDataExchange, checks them, packs them into one request and hands it to
 * MakeNavFromPositions inside a cancellable run. The folder and file range start from the survey
 * record but are copies, so edits here do not go back to it.
 */
#include "ui/forms/nav_positions_dlg.h"

#include "core/positions/nav_from_positions.h"
#include "ui/forms/cancellable_run.h"

namespace karvel {
namespace {

constexpr const char* kTitle = "Navigation from Positions Message";
constexpr const char* kFormatCaption = "Position files beside the data files";
// Indexed by format_, so the order must match the three radio buttons added in the constructor.
constexpr TrackFormat kFormats[] = {TrackFormat::kDzg, TrackFormat::kGps, TrackFormat::kCsv};

}  // namespace

CNavPositionsDlg::CNavPositionsDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Navigation from Positions"),
      folder_(state.survey.dataDirectory),
      first_(state.survey.firstFileNumber),
      last_(state.survey.lastFileNumber) {
  AddRadio(kFromDzg, "FILEn.DZG (GSSI, NMEA fixes by scan)", kFromDzg, kFormatCaption);
  AddRadio(kFromGps, "FILEn.GPS (Sensors & Software, NMEA fixes by trace)", kFromDzg, kFormatCaption);
  AddRadio(kFromCsv, "FILEn.CSV (trace, X, Y[, Z] in metres)", kFromDzg, kFormatCaption);
  AddEdit(kDataFolder, "Data folder:");
  AddEdit(kFirstFile, "First file number:");
  AddEdit(kLastFile, "Last file number:");
  AddEdit(kEpsg, "EPSG code of the projected system (0: UTM zone of the first fix):");
  AddEdit(kEvery, "A control point every k-th fix, k:");
  AddCheck(kGivenGrid, "Use this grid origin and rotation (otherwise fitted to the lines):");
  AddEdit(kOriginEast, "Origin easting (m):");
  AddEdit(kOriginNorth, "Origin northing (m):");
  AddEdit(kRotation, "Rotation of grid X from east (degrees, clockwise):");
  AddList(kReport, "Report:");
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  // Loads the starting values into the controls, so it comes after the last Add call.
  UpdateData(false);
}

void CNavPositionsDlg::DoDataExchange(DataExchange& dx) {
  dx.Radio(kFromDzg, format_);
  dx.Text(kDataFolder, folder_);
  dx.Int(kFirstFile, first_);
  dx.Int(kLastFile, last_);
  dx.Int(kEpsg, epsg_);
  dx.Int(kEvery, every_);
  dx.Check(kGivenGrid, givenGrid_);
  dx.Double(kOriginEast, originEast_);
  dx.Double(kOriginNorth, originNorth_);
  dx.Double(kRotation, rotation_);
}

void CNavPositionsDlg::Run() {
  if (!UpdateData(true)) return;
  // The bounds guard the index into kFormats below; a further format needs the upper one raised
  // too.
  if (format_ < 0 || format_ > 2) {
    ui().Message("Choose the kind of position files.", kTitle);
    return;
  }
  if (folder_.empty()) {
    ui().Message("Enter the data folder of the profiles.", kTitle);
    return;
  }
  if (every_ < 1 || epsg_ < 0) {
    ui().Message("k must be 1 or more, and the EPSG code 0 or more.", kTitle);
    return;
  }
  NavFromPositionsRequest request;
  request.format = kFormats[format_];
  request.dataDirectory = folder_;
  // back() needs a non-empty folder, which the check above ensures. D:\Line gets a closing
  // backslash, while D:/Line/ stays as typed.
  if (folder_.back() != '\\' && folder_.back() != '/') request.dataDirectory += '\\';
  request.firstFile = first_;
  request.lastFile = last_;
  request.epsg = epsg_;
  request.every = every_;
  // Left unset when the box is not ticked, whatever the three grid fields hold; the grid is then
  // fitted to the lines.
  if (givenGrid_ != 0) request.grid = SurveyGrid{originEast_, originNorth_, rotation_};

  NavFromPositionsReport report;
  // The callback fills report through its reference capture. After a cancel the report is dropped,
  // and the list keeps what it showed before.
  if (!RunCancellable(ui(), "Navigation from Positions", [&](const ProgressFn& progress) {
        request.progress = progress;
        report = MakeNavFromPositions(request);
      })) {
    ui().Message(CancelledMessage("Navigation from Positions"), kTitle);
    return;
  }
  Get(kReport).items = report.lines;
  ui().Message("Navigation files written for " + std::to_string(report.written) + " profile(s); " +
                   std::to_string(report.refused) + " refused. See the report.",
               kTitle);
}

}  // namespace karvel

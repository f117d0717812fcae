/*
 * Gathers the form's values into an ImportRequest and hands it either to ProposeImport or to
 * ImportFieldFolder. Both buttons go through TakeRequest, which reads the controls into the
 * members, checks them and stops with a message when one will not do. Results travel the other
 * way: members or report lines are set first, then UpdateData(false) shows them. A finished import
 * also points the shared survey record at the new folder before the slice form is built on that
 * same state.
 */
#include "ui/forms/import_dlg.h"

#include "core/import/field_import.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {
namespace {

constexpr const char* kPositionsCaption = "Positions";
// Indexed by positions_, the zero-based choice in the radio group, so the order must stay that of
// the AddRadio calls: "DZG files only" is choice 1 and gives kDzg.
constexpr PositionSource kSources[] = {PositionSource::kAuto, PositionSource::kDzg, PositionSource::kGps,
                                       PositionSource::kTable, PositionSource::kNone};
// Index of kNone, the last entry of kSources, and of the region button in its group (1314 - 1310 =
// 4). TakeRequest uses it both as the upper bound and to decide whether a region is sent.
constexpr int kRegionChoice = 4;

}  // namespace

CImportDlg::CImportDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Import Field Folder"), state_(state), work_(state.survey.dataDirectory) {
  AddEdit(kFieldFolder, "Field folder (as the unit left it; never written):");
  AddButton(kBrowseField, "Browse...", [this] { Browse(kFieldFolder, "Field folder"); });
  AddEdit(kWorkFolder, "Working folder (new or empty):");
  AddButton(kBrowseWork, "Browse...", [this] { Browse(kWorkFolder, "Working folder"); });
  AddCheck(kReplace, "Replace what the working folder holds");
  AddRadio(kPositionsFound, "Found beside each profile (DZG, GPS, then tables)", kPositionsFound, kPositionsCaption);
  AddRadio(kPositionsDzg, "DZG files only", kPositionsFound, kPositionsCaption);
  AddRadio(kPositionsGps, "GPS files only", kPositionsFound, kPositionsCaption);
  AddRadio(kPositionsTables, "Tables only (STEM.csv/.txt/.top, topo_STEM.*)", kPositionsFound, kPositionsCaption);
  AddRadio(kPositionsRegion, "None: a region grid of parallel lines", kPositionsFound, kPositionsCaption);
  AddCheck(kLinesAlongY, "Lines along Y (otherwise along X)");
  AddEdit(kSpacing, "Line spacing (m):");
  AddEdit(kLength, "Line length (m):");
  AddCheck(kZigzag, "Every second line walked back");
  AddEdit(kOffsetAlong, "Antennas behind the positioning point (m):");
  AddEdit(kOffsetAcross, "Antennas right of the positioning point (m):");
  AddEdit(kCell, "Cell size (m; 0: proposed):");
  AddEdit(kSlices, "Slices (0: proposed):");
  AddCheck(kSliceAtOnce, "Slice at once with the proposed job");
  AddList(kReport, "Report:");
  AddButton(kPropose, "Propose", [this] { Propose(); });
  AddButton(kImport, "Import", [this] { Import(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  UpdateData(false);
}

void CImportDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kFieldFolder, field_);
  dx.Text(kWorkFolder, work_);
  dx.Check(kReplace, replace_);
  dx.Radio(kPositionsFound, positions_);
  dx.Check(kLinesAlongY, alongY_);
  dx.Double(kSpacing, spacing_);
  dx.Double(kLength, length_);
  dx.Check(kZigzag, zigzag_);
  dx.Double(kOffsetAlong, offsetAlong_);
  dx.Double(kOffsetAcross, offsetAcross_);
  dx.Double(kCell, cell_);
  dx.Int(kSlices, slices_);
  dx.Check(kSliceAtOnce, sliceAtOnce_);
}

void CImportDlg::Browse(int id, const std::string& title) {
  // Reads the form first, so the picker starts from the folder as typed now and not from an older
  // value.
  if (!UpdateData(true)) return;
  const std::string& current = id == kFieldFolder ? field_ : work_;
  if (const std::optional<std::string> folder = ui().PickFolder({"", current, title})) {
    SetText(id, *folder);
    UpdateData(true);
  }
}

bool CImportDlg::TakeRequest(ImportRequest& request) {
  if (!UpdateData(true)) return false;
  if (field_.empty() || work_.empty()) {
    ui().Message("Enter the field folder and the working folder.", kMessageTitle);
    return false;
  }
  // Keeps the index inside kSources; a group with no valid choice counts as "Found beside each
  // profile".
  if (positions_ < 0 || positions_ > kRegionChoice) positions_ = 0;
  if (cell_ < 0 || slices_ < 0) {
    ui().Message("The cell size and the slices must be 0 (proposed) or more.", kMessageTitle);
    return false;
  }
  request.fieldDir = field_;
  request.workDir = work_;
  request.replace = replace_ != 0;
  request.positions.source = kSources[positions_];
  // Direction, spacing, length and zigzag go into the request for this choice only; with the other
  // sources they are ignored. Lines along Y, 0.5 m apart and 20 m long, give {'y', 0.5, 20,
  // false}.
  if (positions_ == kRegionChoice) {
    request.region = RegionLines{alongY_ ? 'y' : 'x', spacing_, length_, zigzag_ != 0};
  }
  request.offsetAlong = offsetAlong_;
  request.offsetAcross = offsetAcross_;
  // A zero is not copied, which leaves that value for the import to propose. Cell 0.1 with slices
  // 0 fixes the cell size and leaves the slice count open.
  if (cell_ > 0) request.job.cell = cell_;
  if (slices_ > 0) request.job.slices = slices_;
  return true;
}

void CImportDlg::Propose() {
  ImportRequest request;
  if (!TakeRequest(request)) return;
  const ImportResult proposal = ProposeImport(request);
  if (proposal.status != kImportDone) {
    ui().Message(proposal.message, kMessageTitle);
    return;
  }
  // The proposed values land in the same fields the user types in, so a later Import or Propose
  // sends them as fixed values. Setting a field back to 0 asks for a new proposal.
  cell_ = proposal.job.cell;
  slices_ = proposal.job.settings.Z_layers;
  Get(kReport).items = proposal.job.notes;
  UpdateData(false);
}

void CImportDlg::Import() {
  ImportRequest request;
  if (!TakeRequest(request)) return;
  ImportResult result;
  // The import stages the new survey in a folder of its own and moves that
  // folder into place; a cancelled import says so in its result.
  RunCancellable(
      ui(), "Import Field Folder", [&](const ProgressFn& progress) { result = ImportFieldFolder(request, progress); },
      false);
  // Anything but kImportDone, a cancelled run included, returns before the shared survey record is
  // touched.
  if (result.status != kImportDone) {
    ui().Message(result.message, kMessageTitle);
    return;
  }
  Get(kReport).items = result.summary;
  UpdateData(false);
  // The slice form opens on the proposed job, over the new working folder.
  state_.survey.dataDirectory = result.dataDirectory;
  CSliceDlg slice(ui(), state_);
  slice.TakeSettings(result.job.settings);
  // Submit Input has to come before Run, and both before RunModal, so that the form opens with its
  // run already made.
  if (sliceAtOnce_ != 0) {
    slice.Click(CSliceDlg::kSubmitInput);
    slice.Click(CSliceDlg::kRun);
  }
  ui().RunModal(slice);
}

}  // namespace karvel

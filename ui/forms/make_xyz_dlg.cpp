/*
 * Leaves the grid entry to a RegionGridEditor built on the shared grid and survey record, and adds
 * the profiling direction and the write choice. Each button first reads the controls, so the
 * editor and the run work on what is shown now. Run lets MakeXyzFiles work directly on the shared
 * grid and survey, and puts both back if it is cancelled.
 */
#include "ui/forms/make_xyz_dlg.h"

#include "core/survey/make_xyz_files.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/help_dlg.h"

namespace karvel {

// The control IDs reach the editor by position, so their order here must match the order in which
// it declares them.
CMakeXyzDlg::CMakeXyzDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Make XYZ Files"),
      state_(state),
      grid_(GridMethod::kMakeXyz,
            {kRegionCount, kUnitMarker, kProfileSeparation, kRegionNumber, kStart, kEnd, kProfiles, kFirstFile,
             kLastFile},
            state.xyzGrid, state.survey) {
  AddStatic("Step 1: ");
  AddRadio(kXProfiling, "x-profiling", kXProfiling, "Profiling direction");
  AddRadio(kYProfiling, "y-profiling", kXProfiling, "Profiling direction");
  AddStatic("Step 2: ");
  AddEdit(kRegionCount, "Number of regions: ");
  AddEdit(kUnitMarker, "Unit marker (meters):");
  AddEdit(kProfileSeparation, "Profile separation (meters):");
  AddButton(kSubmitLayout, "Submit (2) ", [this] { SubmitLayout(); });
  AddStatic("Step 3: ");
  AddEdit(kRegionNumber, "For region ");
  AddEdit(kStart, "Start location along profiles");
  AddEdit(kEnd, "End location along profiles");
  AddEdit(kProfiles, "Number of profiles are:");
  AddButton(kSubmitRegion, "Submit (3)", [this] { SubmitRegionEntry(); });
  AddStatic("Total file number range:");
  AddEdit(kFirstFile, "First");
  AddEdit(kLastFile, "Last");
  AddRadio(kWriteYes, "yes", kWriteYes, "Write to Input.txt");
  AddRadio(kWriteNo, "no", kWriteYes, "Write to Input.txt");
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  AddButton(kHelp, "Help about this page", [this] { OpenHelp(this->ui(), HelpPage::kMakeXyz); });

  UpdateData(false);
}

void CMakeXyzDlg::DoDataExchange(DataExchange& dx) {
  dx.Radio(kXProfiling, profilingDirection_);
  // The editor exchanges the nine controls whose IDs it was given; only the two radio groups are
  // handled here.
  grid_.Exchange(dx);
  dx.Radio(kWriteYes, writeChoice_);
}

void CMakeXyzDlg::SubmitLayout() {
  if (!UpdateData(true)) return;
  grid_.SubmitLayout(ui());
  // Shows whatever the editor changed while taking the entry.
  UpdateData(false);
}

void CMakeXyzDlg::SubmitRegionEntry() {
  if (!UpdateData(true)) return;
  grid_.SubmitRegion(ui());
  UpdateData(false);
}

void CMakeXyzDlg::Run() {
  if (!UpdateData(true)) return;
  // The direction is passed on as it stands, -1 when none is chosen. With y-profiling and "no"
  // selected, the entry holds 1 and false.
  const XyzRunEntry entry{profilingDirection_, grid_.UnitMarker(), grid_.ProfileSeparation(), writeChoice_ == 0};
  // A cancelled Run leaves the layout as it found it, with the files.
  const RegionGrid gridBefore = state_.xyzGrid;
  // Both snapshots must be full copies taken before the run, as MakeXyzFiles is handed the state's
  // own objects.
  const SurveyParameters surveyBefore = state_.survey;
  MakeXyzFilesStatus status = MakeXyzFilesStatus::kComplete;
  const bool ran = RunCancellable(ui(), "Make XYZ Files", [&](const ProgressFn& progress) {
    status = MakeXyzFiles(entry, state_.xyzGrid, state_.survey, ui(), progress);
  });
  // Returns without refreshing, so the controls still show what the user entered.
  if (!ran) {
    state_.xyzGrid = gridBefore;
    state_.survey = surveyBefore;
    ui().Message(CancelledMessage("Make XYZ Files"), kMakeXyzMessageTitle);
    return;
  }
  // After any other status the controls likewise keep the user's entries, ready to be corrected.
  if (status == MakeXyzFilesStatus::kComplete) UpdateData(false);
}

}  // namespace karvel

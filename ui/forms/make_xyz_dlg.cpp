#include "ui/forms/make_xyz_dlg.h"

#include "core/survey/make_xyz_files.h"
#include "core/survey/region_grid.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/help_dlg.h"

namespace karvel {

CMakeXyzDlg::CMakeXyzDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Make XYZ Files"), state_(state) {
  firstFile_ = state.survey.firstFileNumber;
  lastFile_ = state.survey.lastFileNumber;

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
  dx.Int(kRegionCount, regionCount_);
  dx.Float(kUnitMarker, unitMarker_);
  dx.Float(kProfileSeparation, profileSeparation_);
  dx.Int(kRegionNumber, regionNumber_);
  dx.Float(kStart, start_);
  dx.Float(kEnd, end_);
  dx.Int(kProfiles, profiles_);
  // The file range is shown, never read back.
  if (!dx.Saving()) {
    dx.Int(kFirstFile, firstFile_);
    dx.Int(kLastFile, lastFile_);
  }
  dx.Radio(kWriteYes, writeChoice_);
}

void CMakeXyzDlg::SubmitLayout() {
  if (!UpdateData(true)) return;
  const GridLayoutEntry entry{regionCount_, unitMarker_, profileSeparation_};
  if (SubmitGridLayout(GridMethod::kMakeXyz, entry, state_.xyzGrid, state_.survey, ui()) ==
      kLayoutSubmitted) {
    regionNumber_ = 1;
  }
  UpdateData(false);
}

void CMakeXyzDlg::SubmitRegionEntry() {
  if (!UpdateData(true)) return;
  const RegionEntry entry{start_, end_, profiles_};
  if (SubmitRegion(GridMethod::kMakeXyz, entry, unitMarker_, state_.xyzGrid, state_.survey, ui()) ==
      kRegionNext) {
    ++regionNumber_;
  }
  UpdateData(false);
}

void CMakeXyzDlg::Run() {
  if (!UpdateData(true)) return;
  const XyzRunEntry entry{profilingDirection_, unitMarker_, profileSeparation_, writeChoice_ == 0};
  // A cancelled Run leaves the layout as it found it, with the files.
  const RegionGrid gridBefore = state_.xyzGrid;
  const SurveyParameters surveyBefore = state_.survey;
  MakeXyzFilesStatus status = kXyzComplete;
  const bool ran = RunCancellable(ui(), "Make XYZ Files", [&](const ProgressFn& progress) {
    status = MakeXyzFiles(entry, state_.xyzGrid, state_.survey, ui(), progress);
  });
  if (!ran) {
    state_.xyzGrid = gridBefore;
    state_.survey = surveyBefore;
    ui().Message(CancelledMessage("Make XYZ Files"), kMakeXyzMessageTitle);
    return;
  }
  if (status == kXyzComplete) UpdateData(false);
}

}  // namespace karvel

#include "ui/forms/survey_wheel_dlg.h"

#include "core/survey/make_wheel_files.h"
#include "core/survey/region_grid.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {

CSurveyWheelDlg::CSurveyWheelDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Survey Wheel Method"), state_(state) {
  firstFile_ = state.survey.firstFileNumber;
  lastFile_ = state.survey.lastFileNumber;

  AddStatic("Step 1:");
  AddRadio(kXDirection, "x-direction", kXDirection, "Profiling Direction");
  AddRadio(kYDirection, "y-direction", kXDirection, "Profiling Direction");
  AddStatic("Step 2:");
  AddEdit(kRegionCount, "Number of Regions:");
  AddEdit(kProfileSeparation, "Profile Separation (meters):");
  AddButton(kSubmitLayout, "Submit(2)", [this] { SubmitLayout(); });
  AddStatic("Step 3:");
  AddEdit(kRegionNumber, "For Region");
  AddEdit(kStart, "Start location along profiles");
  AddEdit(kEnd, "End location along profiles");
  AddEdit(kProfiles, "Number of profiles");
  AddButton(kSubmitRegion, "Submit(3)", [this] { SubmitRegionEntry(); });
  AddStatic("Total file number range");
  AddEdit(kFirstFile, "First");
  AddEdit(kLastFile, "Last");
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  AddButton(kHelp, "HELP", [this] { OpenHelp(this->ui(), HelpPage::kSurveyWheel); });
  // Kept on the form but out of the user's reach; they do nothing.
  Control& pageHelp = AddButton(kPageHelp, "Help about this page");
  pageHelp.shown = false;
  pageHelp.enabled = false;
  Control& map = AddButton(kMap, "Map");
  map.shown = false;
  map.enabled = false;

  UpdateData(false);
}

void CSurveyWheelDlg::DoDataExchange(DataExchange& dx) {
  dx.Radio(kXDirection, profilingDirection_);
  dx.Int(kRegionCount, regionCount_);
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
}

void CSurveyWheelDlg::SubmitLayout() {
  if (!UpdateData(true)) return;
  // The method has no unit marker field; its unit marker is 1 m.
  const GridLayoutEntry entry{regionCount_, 1.0f, profileSeparation_};
  if (SubmitGridLayout(GridMethod::kSurveyWheel, entry, state_.wheelGrid, state_.survey, ui()) ==
      SubmitGridLayoutStatus::kSubmitted) {
    regionNumber_ = 1;
  }
  UpdateData(false);
}

void CSurveyWheelDlg::SubmitRegionEntry() {
  if (!UpdateData(true)) return;
  const RegionEntry entry{start_, end_, profiles_};
  if (SubmitRegion(GridMethod::kSurveyWheel, entry, 1.0f, state_.wheelGrid, state_.survey, ui()) ==
      SubmitRegionStatus::kNext) {
    ++regionNumber_;
  }
  UpdateData(false);
}

void CSurveyWheelDlg::Run() {
  if (!UpdateData(true)) return;
  const MakeWheelFilesStatus status =
      MakeWheelFiles({profilingDirection_, profileSeparation_}, state_.wheelGrid, state_.survey, ui());
  if (status != MakeWheelFilesStatus::kComplete && status != MakeWheelFilesStatus::kMarksMissing) return;
  UpdateData(false);
  // This form gives way to the slice form; whoever opened this one gets
  // control back when the slice form closes.
  EndDialog(kIdOk);
  OpenForm<CSliceDlg>(ui(), state_);
}

}  // namespace karvel

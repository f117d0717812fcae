/*
 * Collects a survey grid region by region and makes the navigation files of its profiles. Field
 * values pass through UpdateData into profilingDirection_ and into grid_, which is set up with the
 * wheelGrid of AppState, the same grid Run hands to MakeWheelFiles. Each action reads the fields
 * first and goes no further when that fails. A finished Run closes this form and opens the slice
 * form on the same AppState.
 */
#include "ui/forms/survey_wheel_dlg.h"

#include "core/survey/make_wheel_files.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {

CSurveyWheelDlg::CSurveyWheelDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Survey Wheel Method"),
      state_(state),
      // The method has no unit marker field; its unit marker is 1 m.
      grid_(GridMethod::kSurveyWheel,
            {kRegionCount, kStaticId, kProfileSeparation, kRegionNumber, kStart, kEnd, kProfiles, kFirstFile,
             kLastFile},
            state.wheelGrid, state.survey) {
  // The four statics are notes 0 to 3 of the declared layout, so their order matters: three steps,
  // then the file range.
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
  // Only the direction is exchanged here; the editor exchanges the grid fields, whose IDs it
  // received in the constructor.
  dx.Radio(kXDirection, profilingDirection_);
  grid_.Exchange(dx);
}

void CSurveyWheelDlg::SubmitLayout() {
  if (!UpdateData(true)) return;
  grid_.SubmitLayout(ui());
  // The fields are shown again whatever the editor made of the entry, as its outcome is not tested
  // here.
  UpdateData(false);
}

void CSurveyWheelDlg::SubmitRegionEntry() {
  if (!UpdateData(true)) return;
  grid_.SubmitRegion(ui());
  UpdateData(false);
}

void CSurveyWheelDlg::Run() {
  if (!UpdateData(true)) return;
  const MakeWheelFilesStatus status =
      MakeWheelFiles({profilingDirection_, grid_.ProfileSeparation()}, state_.wheelGrid, state_.survey, ui());
  // Missing marks still count as a finished run. Any other status leaves the form open with the
  // entries as typed.
  if (status != MakeWheelFilesStatus::kComplete && status != MakeWheelFilesStatus::kMarksMissing) return;
  UpdateData(false);
  // This form gives way to the slice form; whoever opened this one gets
  // control back when the slice form closes.
  EndDialog(kIdOk);
  OpenForm<CSliceDlg>(ui(), state_);
}

}  // namespace karvel

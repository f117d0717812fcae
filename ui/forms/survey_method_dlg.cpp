/*
 * Presents three check boxes as a single choice and opens the form that belongs to it. Each click
 * ends in Choose, which rewrites the ticks and the three flags together; the flags' initial values
 * match the box ticked in the constructor. OpenSurveyMethodChain asks NextForm only after the
 * modal chooser has returned, when the choice is final.
 */
#include "ui/forms/survey_method_dlg.h"

#include "ui/forms/build_grid_dlg.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/nav_files_menu_dlg.h"
#include "ui/forms/survey_wheel_dlg.h"

namespace karvel {

CSurveyMethodDlg::CSurveyMethodDlg(Ui& ui, AppState&) : Form(ui, kClassName, "Survey Method") {
  AddCheck(kContinuous, "Continuous Method").checked = true;
  AddCheck(kSurveyWheel, "Survey Wheel  Method");
  AddCheck(kBuildGrid, "Build Grid Method");
  for (int id : {kContinuous, kSurveyWheel, kBuildGrid}) OnClicked(id, [this, id] { Choose(id); });
  AddButton(kIdOk, "OK").isDefault = true;
  AddButton(kIdCancel, "Cancel");
  AddButton(kHelp, "Help ", [this] { OpenHelp(this->ui(), HelpPage::kSurveyMethod); });
}

void CSurveyMethodDlg::Choose(int id) {
  // A click on the box already ticked leaves it ticked.
  for (int box : {kContinuous, kSurveyWheel, kBuildGrid}) Get(box).checked = box == id;
  continuous_ = id == kContinuous;
  surveyWheel_ = id == kSurveyWheel;
  buildGrid_ = id == kBuildGrid;
}

// Choose leaves exactly one flag set, so build grid needs no test of its own.
FormType CSurveyMethodDlg::NextForm() const {
  if (surveyWheel_) return FormTypeOf<CSurveyWheelDlg>();
  if (continuous_) return FormTypeOf<CNavFilesMenuDlg>();
  return FormTypeOf<CBuildGridDlg>();
}

int OpenSurveyMethodChain(Ui& ui, AppState& state) {
  CSurveyMethodDlg chooser(ui, state);
  ui.RunModal(chooser);
  return OpenForm(chooser.NextForm(), ui, state);
}

}  // namespace karvel

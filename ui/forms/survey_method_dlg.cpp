#include "ui/forms/survey_method_dlg.h"

#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

constexpr int kSurveyMethodHelp = 104;

}  // namespace

CSurveyMethodDlg::CSurveyMethodDlg(Ui& ui, AppState&) : Form(ui, "CSurveyMethodDlg", "Survey Method") {
  AddCheck(kContinuous, "Continuous Method").checked = true;
  AddCheck(kSurveyWheel, "Survey Wheel  Method");
  AddCheck(kBuildGrid, "Build Grid Method");
  for (int id : {kContinuous, kSurveyWheel, kBuildGrid}) OnClicked(id, [this, id] { Choose(id); });
  AddButton(kIdOk, "OK").isDefault = true;
  AddButton(kIdCancel, "Cancel");
  AddButton(kHelp, "Help ", [this] { OpenHelp(this->ui(), kSurveyMethodHelp); });
}

void CSurveyMethodDlg::Choose(int id) {
  // A click on the box already ticked leaves it ticked.
  for (int box : {kContinuous, kSurveyWheel, kBuildGrid}) Get(box).checked = box == id;
  continuous_ = id == kContinuous;
  surveyWheel_ = id == kSurveyWheel;
  buildGrid_ = id == kBuildGrid;
}

const char* CSurveyMethodDlg::NextFormClass() const {
  if (surveyWheel_) return "CSurveyWheelDlg";
  if (continuous_) return "CNavFilesMenuDlg";
  return "CBuildGridDlg";
}

int OpenSurveyMethodChain(Ui& ui, AppState& state) {
  CSurveyMethodDlg chooser(ui, state);
  ui.RunModal(chooser);
  return OpenForm(chooser.NextFormClass(), ui, state);
}

}  // namespace karvel

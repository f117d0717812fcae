// Survey Method: asks how the survey was recorded, and leads to the matching
// way of making the navigation files: the navigation menu (continuous
// recording with manual marks), the Survey Wheel Method form, or Build Grid.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"
#include "ui/forms/form_registry.h"

namespace karvel {

class CSurveyMethodDlg : public Form {
 public:
  static constexpr const char* kClassName = "CSurveyMethodDlg";
  // Control IDs. The three check boxes act as one group of radio buttons.
  static constexpr int kContinuous = 1079;
  static constexpr int kSurveyWheel = 1080;
  static constexpr int kBuildGrid = 1081;
  static constexpr int kHelp = 1022;

  CSurveyMethodDlg(Ui& ui, AppState& state);

  bool ContinuousChosen() const { return continuous_; }
  bool SurveyWheelChosen() const { return surveyWheel_; }
  bool BuildGridChosen() const { return buildGrid_; }

  // The form to open once the chooser has closed (by OK or Cancel alike):
  // the first method chosen in the order survey wheel, continuous, build grid.
  FormType NextForm() const;

 private:
  // Ticks the box `id`, clears the other two, and sets the flags to match.
  void Choose(int id);

  bool continuous_ = true;
  bool surveyWheel_ = false;
  bool buildGrid_ = false;
};

// Opens the chooser, waits until it is closed, then opens the form of the
// method chosen; returns that form's result.
int OpenSurveyMethodChain(Ui& ui, AppState& state);

}  // namespace karvel

// The Processing form, opened from the slice form: the steps of the
// processing chain in order, added, edited, removed and moved by their
// number, with a preview of the slice form's first profile before and after
// the chain. OK stores the chain for the slice form's next Submit Input.
#pragma once

#include <string>
#include <vector>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CProcessingDlg : public Form {
 public:
  static constexpr const char* kClassName = "CProcessingDlg";
  static constexpr int kSteps = 1201;       // list: the chain, one numbered step a line
  static constexpr int kStepNumber = 1202;  // edit: the step Edit, Replace, Remove and the moves act on
  static constexpr int kStepText = 1203;    // edit: a step as "name:parameter=value,..."
  static constexpr int kAdd = 1204, kEdit = 1205, kReplace = 1206, kRemove = 1207, kUp = 1208, kDown = 1209;
  static constexpr int kPreview = 1210;
  static constexpr int kPicture = 1211;
  static constexpr const char* kMessageTitle = "Processing Message";

  CProcessingDlg(Ui& ui, AppState& state);

  // The chain as the form holds it now.
  std::string Chain() const;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnOk() override;

 private:
  void Add();
  void Edit();
  void Replace();
  void Remove();
  void Move(int by);
  void Preview();
  // The index of the step number field, or -1 after telling the user.
  int ChosenStep();
  // Whether `steps` make a chain; tells the user why not.
  bool Acceptable(const std::vector<std::string>& steps);
  void Show();

  AppState& state_;
  std::vector<std::string> steps_;
  std::string stepNumber_;
  std::string stepText_;
};

}  // namespace karvel

// The Interpolation form, opened from the slice form: how the cells no trace
// reached are filled from those that traces reached (a method as a slice
// job's interpolate key takes it, empty for none) and how far from every
// trace a cell stays empty. OK stores both for the slice form's next Submit
// Input.
#pragma once

#include <string>

#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CInterpolationDlg : public Form {
 public:
  static constexpr const char* kClassName = "CInterpolationDlg";
  static constexpr int kMethod = 1241;       // edit: "invdist:power=2,radius=1.5,min_points=3", empty for none
  static constexpr int kBlankBeyond = 1242;  // edit: metres; 0 for no limit
  static constexpr const char* kMessageTitle = "Interpolation Message";

  CInterpolationDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnOk() override;

 private:
  AppState& state_;
  std::string method_;
  double blankBeyond_ = 0;
};

}  // namespace karvel

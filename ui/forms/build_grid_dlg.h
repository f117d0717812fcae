// Build Grid: checks an outer X/Y grid and exports the raw trace bytes of
// the profiles under C:\GPR_working\ into comma-separated files. The form
// says of itself that it is still under construction.
#pragma once

#include "core/survey/build_grid_export.h"
#include "ui/forms/app_state.h"
#include "ui/forms/form.h"

namespace karvel {

class CBuildGridDlg : public Form {
 public:
  static constexpr const char* kClassName = "CBuildGridDlg";
  // Control IDs.
  static constexpr int kXMin = 1004;
  static constexpr int kXMax = 1007;
  static constexpr int kYMin = 1151;
  static constexpr int kYMax = 1008;
  static constexpr int kTraceSeparation = 1010;
  static constexpr int kProfileSeparation = 1009;
  static constexpr int kSubmitOuterGrid = 1152;
  static constexpr int kExport = 1153;
  static constexpr int kUnused1 = 1005;
  static constexpr int kUnused2 = 1006;

  CBuildGridDlg(Ui& ui, AppState& state);

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void SubmitOuterGrid();
  void Export();

  AppState& state_;
  OuterGrid fields_;  // the values on the form
  OuterGrid taken_;   // as the last Submit Outer Grid took them
};

}  // namespace karvel

/*
 * Lets the user enter an outer X/Y grid, check it with one button and export trace data with
 * another. Both buttons work from a copy of the fields that only the first one refreshes, so edits
 * made after Submit Outer Grid do not reach the export until it is pressed again.
 */
#include "ui/forms/build_grid_dlg.h"

#include "ui/forms/cancellable_run.h"

namespace karvel {

CBuildGridDlg::CBuildGridDlg(Ui& ui, AppState& state) : Form(ui, kClassName, "Build Grid"), state_(state) {
  AddStatic("Still Under Construction!");
  AddStatic("Currently creating extraneous txt files in the GPR Working directory for debugging purposes.");
  AddStatic("First, build an outer X and Y grid and submit");
  AddEdit(kXMin, "Min - X Axis - Max");
  AddEdit(kXMax, "");
  AddEdit(kYMin, "Min - Y Axis - Max");
  AddEdit(kYMax, "");
  AddEdit(kTraceSeparation, "Trace separation distance (cm)");
  AddEdit(kProfileSeparation, "Profile separation distance (cm)");
  AddButton(kSubmitOuterGrid, "Submit Outer Grid", [this] { SubmitOuterGrid(); });
  AddStatic("Iterate Through DZT Files");
  AddButton(kExport, "Submit", [this] { Export(); });
  // Two boxes that carry nothing.
  AddEdit(kUnused1, "");
  AddEdit(kUnused2, "");
  AddButton(kIdOk, "OK").isDefault = true;
  AddButton(kIdCancel, "Cancel");

  // Must follow the AddEdit calls, because the exchange looks each ID up and Get throws for one
  // that has no control.
  UpdateData(false);
}

void CBuildGridDlg::DoDataExchange(DataExchange& dx) {
  dx.Int(kXMin, fields_.xMin);
  dx.Int(kXMax, fields_.xMax);
  dx.Int(kYMin, fields_.yMin);
  dx.Int(kYMax, fields_.yMax);
  dx.Int(kTraceSeparation, fields_.traceSeparation);
  dx.Int(kProfileSeparation, fields_.profileSeparation);
}

void CBuildGridDlg::SubmitOuterGrid() {
  // On a refused field taken_ stays as it was, though fields_ may already hold the values read
  // before it.
  if (!UpdateData(true)) return;
  taken_ = fields_;
  CheckOuterGrid(taken_, ui());
}

void CBuildGridDlg::Export() {
  // The export does not read the form again.
  if (!RunCancellable(ui(), "Build Grid",
                      [&](const ProgressFn& progress) { ExportGridCsv(taken_, state_.survey, ui(), progress); }))
    ui().Message(CancelledMessage("Build Grid"), "Build Grid");
}

}  // namespace karvel

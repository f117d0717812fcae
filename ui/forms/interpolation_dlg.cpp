/*
 * Edits copies of the interpolation method and the blanking distance, taken from the shared state
 * when the form is built. OK writes them back together, and only after both have passed their
 * checks, so a refused entry or Cancel leaves the state unchanged.
 */
#include "ui/forms/interpolation_dlg.h"

#include "core/interpolate/interpolation_method.h"

namespace karvel {

CInterpolationDlg::CInterpolationDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Interpolation"),
      state_(state),
      method_(state.interpolation.text),
      blankBeyond_(state.blankBeyond) {
  AddEdit(kMethod, "Method (empty: cells without traces stay empty)");
  AddEdit(kBlankBeyond, "Leave empty beyond (m from a trace, 0: no limit)");
  AddStatic(
      "Methods, radii in metres: invdist (power, smoothing, radius or radius1 and radius2, angle, max_points, "
      "min_points), invdistnn (power, smoothing, radius, max_points, min_points), average (radius or radius1 and "
      "radius2, angle, min_points), nearest (radius or radius1 and radius2, angle), linear (radius). For example "
      "invdist:power=2,radius=1.5,min_points=3");
  AddButton(kIdOk, "OK").isDefault = true;
  AddButton(kIdCancel, "Cancel");
  UpdateData(false);
}

void CInterpolationDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kMethod, method_);
  dx.Double(kBlankBeyond, blankBeyond_);
}

void CInterpolationDlg::OnOk() {
  if (!UpdateData(true)) return;
  InterpolationMethod method;
  // An empty text skips the parser, and the default-constructed method is stored as "none".
  if (std::string error; !method_.empty() && ParseInterpolationMethod(method_, method, error) != InterpolationParse::kParsed) {
    ui().Message(error, kMessageTitle);
    return;
  }
  if (blankBeyond_ < 0) {
    ui().Message("The distance beyond which cells stay empty must be 0 or more metres.", kMessageTitle);
    return;
  }
  state_.interpolation = method;
  // The distance is kept only along with a method: with gdal_text empty, a typed 2 m is stored as
  // 0.
  state_.blankBeyond = method.gdal_text.empty() ? 0 : blankBeyond_;
  EndDialog(kIdOk);
}

}  // namespace karvel

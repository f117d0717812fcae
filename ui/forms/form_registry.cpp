/*
 * Holds a compile-time table pairing each form's class name with the function that makes it, and
 * creates forms from it by name. OpenForm does not consult the table: it is handed a type and runs
 * it directly. An entry needs a kClassName and a constructor taking the Ui and the AppState, which
 * is why CHelpDlg, built from a help page, does not fit.
 */
#include "ui/forms/form_registry.h"

#include <algorithm>
#include <iterator>

#include "ui/forms/align_profiles_dlg.h"
#include "ui/forms/build_grid_dlg.h"
#include "ui/forms/import_dlg.h"
#include "ui/forms/input_parameters_dlg.h"
#include "ui/forms/interpolation_dlg.h"
#include "ui/forms/make_medt_dlg.h"
#include "ui/forms/make_mrk_dlg.h"
#include "ui/forms/make_xyz_dlg.h"
#include "ui/forms/nav_files_menu_dlg.h"
#include "ui/forms/nav_positions_dlg.h"
#include "ui/forms/processing_dlg.h"
#include "ui/forms/rename_convert_dlg.h"
#include "ui/forms/shell_forms.h"
#include "ui/forms/slice_dlg.h"
#include "ui/forms/survey_method_dlg.h"
#include "ui/forms/survey_wheel_dlg.h"

namespace karvel {
namespace {

// Every form that can be opened by its class name, in alphabetical order.
constexpr FormType kForms[] = {
    FormTypeOf<CAboutDlg>(),         FormTypeOf<CAlignProfilesDlg>(), FormTypeOf<CBuildGridDlg>(),
    FormTypeOf<CCreditsDlg>(),       FormTypeOf<CImportDlg>(),        FormTypeOf<CInputParametersDlg>(),
    FormTypeOf<CInterpolationDlg>(), FormTypeOf<CMainMenuDlg>(),
    FormTypeOf<CMakeMedtDlg>(),      FormTypeOf<CMakeMrkDlg>(),       FormTypeOf<CMakeXyzDlg>(),
    FormTypeOf<CNavFilesMenuDlg>(),  FormTypeOf<CNavPositionsDlg>(),  FormTypeOf<CProcessingDlg>(),
    FormTypeOf<CRenameConvertDlg>(),
    FormTypeOf<CSliceDlg>(),         FormTypeOf<CSurveyMethodDlg>(),  FormTypeOf<CSurveyWheelDlg>(),
};

}  // namespace

int OpenForm(const FormType& type, Ui& ui, AppState& state) {
  // The form is destroyed on return, so anything beyond its int result has to be left somewhere
  // that outlives it, such as the AppState.
  std::unique_ptr<Form> form = type.create(ui, state);
  return ui.RunModal(*form);
}

std::unique_ptr<Form> CreateForm(const std::string& className, Ui& ui, AppState& state) {
  // Compares the text, not the pointers, and is case-sensitive: "cslicedlg" finds nothing and
  // gives null.
  const auto found = std::find_if(std::begin(kForms), std::end(kForms),
                                  [&](const FormType& type) { return className == type.className; });
  return found == std::end(kForms) ? nullptr : found->create(ui, state);
}

std::vector<std::string> FormClassNames() {
  std::vector<std::string> names;
  for (const FormType& type : kForms) names.emplace_back(type.className);
  // Sorting here keeps the promised order even when an entry is added to the table out of place.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace karvel

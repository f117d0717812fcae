#include "ui/forms/form_registry.h"

#include <functional>
#include <map>

#include "ui/forms/align_profiles_dlg.h"
#include "ui/forms/build_grid_dlg.h"
#include "ui/forms/input_parameters_dlg.h"
#include "ui/forms/make_medt_dlg.h"
#include "ui/forms/make_mrk_dlg.h"
#include "ui/forms/make_xyz_dlg.h"
#include "ui/forms/nav_files_menu_dlg.h"
#include "ui/forms/nav_positions_dlg.h"
#include "ui/forms/rename_convert_dlg.h"
#include "ui/forms/shell_forms.h"
#include "ui/forms/slice_dlg.h"
#include "ui/forms/survey_method_dlg.h"
#include "ui/forms/survey_wheel_dlg.h"

namespace karvel {
namespace {

using Factory = std::function<std::unique_ptr<Form>(Ui&, AppState&)>;

template <typename F>
Factory Make() {
  return [](Ui& ui, AppState& state) { return std::make_unique<F>(ui, state); };
}

// Every form that can be opened by its class name.
const std::map<std::string, Factory>& Factories() {
  static const std::map<std::string, Factory> factories = {
      {"CAboutDlg", Make<CAboutDlg>()},
      {"CAlignProfilesDlg", Make<CAlignProfilesDlg>()},
      {"CBuildGridDlg", Make<CBuildGridDlg>()},
      {"CCreditsDlg", Make<CCreditsDlg>()},
      {"CInputParametersDlg", Make<CInputParametersDlg>()},
      {"CMainMenuDlg", Make<CMainMenuDlg>()},
      {"CMakeMedtDlg", Make<CMakeMedtDlg>()},
      {"CMakeMrkDlg", Make<CMakeMrkDlg>()},
      {"CMakeXyzDlg", Make<CMakeXyzDlg>()},
      {"CNavFilesMenuDlg", Make<CNavFilesMenuDlg>()},
      {"CNavPositionsDlg", Make<CNavPositionsDlg>()},
      {"CRenameConvertDlg", Make<CRenameConvertDlg>()},
      {"CSliceDlg", Make<CSliceDlg>()},
      {"CSurveyMethodDlg", Make<CSurveyMethodDlg>()},
      {"CSurveyWheelDlg", Make<CSurveyWheelDlg>()},
  };
  return factories;
}

}  // namespace

std::unique_ptr<Form> CreateForm(const std::string& className, Ui& ui, AppState& state) {
  const auto& factories = Factories();
  auto found = factories.find(className);
  return found == factories.end() ? nullptr : found->second(ui, state);
}

std::vector<std::string> FormClassNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

int OpenForm(const std::string& className, Ui& ui, AppState& state) {
  std::unique_ptr<Form> form = CreateForm(className, ui, state);
  return form ? ui.RunModal(*form) : kResultCancel;
}

}  // namespace karvel

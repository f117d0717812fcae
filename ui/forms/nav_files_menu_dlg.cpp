#include "ui/forms/nav_files_menu_dlg.h"

#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

constexpr int kNavFilesHelp = 156;

}  // namespace

CNavFilesMenuDlg::CNavFilesMenuDlg(Ui& ui, AppState& state) : Form(ui, "CNavFilesMenuDlg", "") {
  // Each button opens a new instance of its form; the menu shows again when
  // that form closes.
  const auto opener = [this, &state](const char* className) {
    return [this, &state, className] { OpenForm(className, this->ui(), state); };
  };
  AddButton(kMakeXyz, "Make  XYZ Files", opener("CMakeXyzDlg")).isDefault = true;
  AddButton(kMakeMedt, "Make MRK Files for Edit", opener("CMakeMedtDlg"));
  AddButton(kMakeMrk, "Make MRK Files ", opener("CMakeMrkDlg"));
  AddButton(kHelp, "Help", [this] { OpenHelp(this->ui(), kNavFilesHelp); });
}

}  // namespace karvel

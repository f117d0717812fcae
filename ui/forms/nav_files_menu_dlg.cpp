#include "ui/forms/nav_files_menu_dlg.h"

#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/make_medt_dlg.h"
#include "ui/forms/make_mrk_dlg.h"
#include "ui/forms/make_xyz_dlg.h"

namespace karvel {

CNavFilesMenuDlg::CNavFilesMenuDlg(Ui& ui, AppState& state) : Form(ui, kClassName, "") {
  // Each button opens a new instance of its form; the menu shows again when
  // that form closes.
  const auto opener = [this, &state](FormType type) {
    return [this, &state, type] { OpenForm(type, this->ui(), state); };
  };
  AddButton(kMakeXyz, "Make  XYZ Files", opener(FormTypeOf<CMakeXyzDlg>())).isDefault = true;
  AddButton(kMakeMedt, "Make MRK Files for Edit", opener(FormTypeOf<CMakeMedtDlg>()));
  AddButton(kMakeMrk, "Make MRK Files ", opener(FormTypeOf<CMakeMrkDlg>()));
  AddButton(kHelp, "Help", [this] { OpenHelp(this->ui(), HelpPage::kNavFilesMenu); });
}

}  // namespace karvel

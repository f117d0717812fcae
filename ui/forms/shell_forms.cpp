/*
 * Builds the credits, main menu and About forms in their constructors and turns clicks and menu
 * commands into further forms. The feature buttons go through OpenFeature, which hands each form
 * the same AppState, so what one form stores there the next can read. System-menu and menu-bar
 * commands share OnSysCommand. The order of the AddStatic calls matters, because the window layout
 * finds a text without an ID by its position in that order.
 */
#include "ui/forms/shell_forms.h"

#include "ui/forms/align_profiles_dlg.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/input_parameters_dlg.h"
#include "ui/forms/nav_positions_dlg.h"
#include "ui/forms/rename_convert_dlg.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {

CCreditsDlg::CCreditsDlg(Ui& ui, AppState&) : Form(ui, kClassName, "") {
  AddStatic("Version 1.7.6   May 26, 2010");
  AddStatic("Project organiser: a university archaeology research programme, which set out to make "
            "amplitude slice maps of radar surveys an everyday tool for field crews.");
  AddStatic("Core routines: the author of the radar file and slicing routines, working for a "
            "geophysical survey group.");
  AddStatic("Later maintenance: the developers of the Karvel project, who carried the program to "
            "new desktops.");
  AddButton(kIdOk, "Continue").isDefault = true;
  // ExitProcess does not return, so code waiting for this form's result does not run after Quit.
  AddButton(kIdCreditsQuit, "Quit", [this] { this->ui().ExitProcess(0); });
}

CMainMenuDlg::CMainMenuDlg(Ui& ui, AppState& state) : Form(ui, kClassName, "Delvan"), state_(state) {
  AddButton(kConvertAndRename, "Convert and Rename", [this] { OpenFeature<CRenameConvertDlg>(); });
  AddStatic(
      "If using data directly off of the GPR device start with Convert and Rename.  Otherwise, if file "
      "names have already been converted start with Align Profiles.");
  AddButton(kAlignProfiles, "Align Profiles", [this] { OpenFeature<CAlignProfilesDlg>(); });
  AddButton(kTomogrid, "Tomogrid", [this] { OpenFeature<CSliceDlg>(); });
  // Though hidden, this text still counts as note 1 of the form; a text added after it becomes
  // note 2.
  AddStatic(
      "If MRK , DZT and XYZ files are already in the intended output (or working) directory, you can  "
      "by-pass Align Profiles by running               INPUT PARAMETERS.")
      .shown = false;
  // The constructor's parameter ui hides the member function ui(), hence this->ui() inside the
  // lambda.
  AddButton(kHelp, "Help about this page", [this] { OpenHelp(this->ui(), HelpPage::kMainMenu); });
  AddButton(kInputParameters, "INPUT PARAMETERS", [this] { OpenFeature<CInputParametersDlg>(); }).shown = false;
  AddButton(kIdCancel, "Quit");
  AddMenuBarItem("&Tools", kNavFromPositionsCommand, "Navigation from Positions...");
}

void CMainMenuDlg::OnInit() {
  // The About item joins the system menu after a separator.
  AddSystemMenuItem(0, "");
  AddSystemMenuItem(kAboutCommand, "&About Karvel...");
}

void CMainMenuDlg::OnSysCommand(int command) {
  if (command == kAboutCommand) {
    OpenFeature<CAboutDlg>();
    return;
  }
  if (command == kNavFromPositionsCommand) {
    OpenFeature<CNavPositionsDlg>();
    return;
  }
  // Commands other than the two handled above belong to the base class and have to be passed on.
  Form::OnSysCommand(command);
}

// The template body is visible in this source file alone, so calls that instantiate it have to
// stay here.
template <typename F>
void CMainMenuDlg::OpenFeature() {
  OpenForm<F>(ui(), state_);
}

CAboutDlg::CAboutDlg(Ui& ui, AppState&) : Form(ui, kClassName, "About Karvel") {
  AddStatic("Karvel Version 1.7.7");
  AddStatic("Amplitude slice maps from ground-penetrating radar surveys.");
  AddButton(kIdOk, "OK").isDefault = true;
}

}  // namespace karvel

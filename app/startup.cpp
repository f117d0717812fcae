/*
 * Picks one of three courses from the arguments: apply a registration switch, which wins over the
 * others, run the empty loop for an embedding switch, or show the credits and, if they return
 * kIdOk, the main menu.
 */
#include "app/startup.h"

#include "app/registration.h"
#include "ui/forms/shell_forms.h"

namespace karvel {

int RunProgram(Ui& ui, AppState& state, const std::vector<std::string>& args,
               const std::string& executablePath) {
  if (std::optional<RegistrationSwitch> which = FindRegistrationSwitch(args)) {
    ApplyRegistration(*which, executablePath);  // nothing is shown either way
    return 0;
  }
  if (HasEmbeddingSwitch(args)) {
    ui.RunEmptyLoop();
    return 0;
  }
  CCreditsDlg credits(ui, state);
  if (ui.RunModal(credits) != kIdOk) return 0;
  CMainMenuDlg menu(ui, state);
  ui.RunModal(menu);
  return 0;
}

}  // namespace karvel

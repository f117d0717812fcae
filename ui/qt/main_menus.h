// The menus of the main window before "Help": "File" (reopening a survey's
// parameters, Quit) and "View" (the slice viewer, the 3-D view). A further menu is one
// more entry in MainMenus. Below the main window's buttons, the list of the
// survey's steps done.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/ui.h"
#include "ui/qt/form_view.h"

namespace karvel {

MenuBuilder MainMenus(Ui& ui, AppState& state);

}  // namespace karvel

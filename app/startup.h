// Start-up: registration switches, the embedding switch, the credits form and
// the main menu. Shared by the desktop and the headless driver.
#pragma once

#include <string>
#include <vector>

#include "ui/forms/app_state.h"
#include "ui/forms/ui.h"

namespace karvel {

// Runs the program with its command-line arguments (without the program
// name); returns the exit status. `executablePath` is recorded by
// registration.
int RunProgram(Ui& ui, AppState& state, const std::vector<std::string>& args,
               const std::string& executablePath);

}  // namespace karvel

// The four folders the program's steps expect on drive C:, and the offer to
// make the missing ones when the desktop program first starts.
#pragma once

#include <string>
#include <vector>

#include "ui/forms/ui.h"

namespace karvel {

// c:\GPR_Input, c:\GPR_OUTPUT, c:\GPR_working and c:\GPR_Data, as program
// file names.
const std::vector<std::string>& ProgramFolders();

// Those of them that do not exist.
std::vector<std::string> MissingProgramFolders();

// When folders are missing, asks through `ui` whether to make them and, on
// OK, makes them; tells which could not be made. Returns the folders made.
std::vector<std::string> OfferProgramFolders(Ui& ui);

}  // namespace karvel

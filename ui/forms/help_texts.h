// Captions and texts of the help forms.
#pragma once

#include <string>

namespace karvel {

std::string HelpCaption(int helpId);
std::string HelpText(int helpId);

}  // namespace karvel

#include "ui/forms/help_texts.h"

namespace karvel {

std::string HelpCaption(int helpId) {
  switch (helpId) {
    case 155: return "Help For Survey wheel method";
    case 156: return "HELP";
    default: return "Help";
  }
}

std::string HelpText(int) { return {}; }

}  // namespace karvel

// Captions and texts of the help forms.
#pragma once

#include <string>

namespace karvel {

// The help pages, by the help numbers they have always had.
enum class HelpPage {
  kSurveyMethod = 104,
  kAlignProfiles = 148,
  kMainMenu = 149,
  kSlice = 150,
  kInputParameters = 151,
  kMakeMrk = 152,
  kMakeMedt = 153,
  kMakeXyz = 154,
  kSurveyWheel = 155,
  kNavFilesMenu = 156,
};

std::string HelpCaption(HelpPage page);
std::string HelpText(HelpPage page);

}  // namespace karvel

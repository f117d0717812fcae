/*
 * Reads a parameter file into a copy of the survey record and assigns it back only after both
 * checks pass, so a failed read leaves the caller's record unchanged.
 */
#include "ui/forms/open_survey.h"

#include "core/survey/gpr_input_file.h"
#include "core/formats/string_printf.h"

namespace karvel {

std::string OpenSurveyParameters(const std::string& name, SurveyParameters& survey) {
  SurveyParameters read = survey;
  // The layout is taken whenever the file holds one.
  read.xyzSectionWritten = 1;
  // Cleared so that an empty folder after the read means the file named none, not that the old one
  // was kept.
  read.workingDirectory.clear();
  if (ReadGprInputFile(name, read) == kGprInputReadUnableToOpen) return "Unable to open " + name + ".";
  if (read.workingDirectory.empty()) return name + " does not name a survey folder.";
  read.dataDirectory = read.workingDirectory;
  // The flag was set to 1 only for the read; the caller's value goes back before the copy is
  // stored.
  read.xyzSectionWritten = survey.xyzSectionWritten;
  survey = read;
  return StringPrintf("Survey parameters read from %s: folder %s, files %d to %d, profiling along %c, unit marker "
                      "%g m, profile separation %g m, profiles from %g to %g m.",
                      name.c_str(), survey.dataDirectory.c_str(), survey.firstFileNumber, survey.lastFileNumber,
                      survey.profilingDirection == 0 ? 'X' : 'Y', static_cast<double>(survey.unitMarker),
                      static_cast<double>(survey.profileSeparation), static_cast<double>(survey.minAlongProfile),
                      static_cast<double>(survey.maxAlongProfile));
}

}  // namespace karvel

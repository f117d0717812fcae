/*
 * Reads a saved parameter file into the survey record and words the outcome for the user. Both
 * entry points go through ReadSurvey, which returns empty text on failure and puts the reason in a
 * separate string. OpenSurvey then reads the first profile's header, for which it needs the data
 * folder and first file number that ReadSurvey has just stored.
 */
#include "ui/forms/open_survey.h"

#include "core/formats/text/string_printf.h"
#include "core/survey/gpr_input_file.h"
#include "core/survey/profile_files.h"
#include "ui/forms/app_state.h"

namespace karvel {

namespace {

// The text of a survey read, or empty with `failure` set.
std::string ReadSurvey(const std::string& name, SurveyParameters& survey, std::string& failure) {
  // The reader fills a copy, so the failure returns below leave the caller's record as it was.
  SurveyParameters read = survey;
  // The layout is taken whenever the file holds one.
  read.xyzSectionWritten = 1;
  // Cleared so that the emptiness test below tells whether this file names a folder, and does not
  // pass on the one from the survey open before.
  read.workingDirectory.clear();
  if (ReadGprInputFile(name, read) == GprInputReadStatus::kUnableToOpen) {
    failure = "Unable to open " + name + ".";
    return "";
  }
  if (read.workingDirectory.empty()) {
    failure = name + " does not name a survey folder.";
    return "";
  }
  read.dataDirectory = read.workingDirectory;
  // The flag was set to 1 only for the read; the caller's own value goes back in before the copy
  // replaces the record.
  read.xyzSectionWritten = survey.xyzSectionWritten;
  survey = read;
  return StringPrintf("Survey parameters read from %s: folder %s, files %d to %d, profiling along %c, unit marker "
                      "%g m, profile separation %g m, profiles from %g to %g m.",
                      name.c_str(), survey.dataDirectory.c_str(), survey.firstFileNumber, survey.lastFileNumber,
                      survey.profilingDirection == 0 ? 'X' : 'Y', static_cast<double>(survey.unitMarker),
                      static_cast<double>(survey.profileSeparation), static_cast<double>(survey.minAlongProfile),
                      static_cast<double>(survey.maxAlongProfile));
}

}  // namespace

std::string OpenSurveyParameters(const std::string& name, SurveyParameters& survey) {
  std::string failure;
  const std::string read = ReadSurvey(name, survey, failure);
  return read.empty() ? failure : read;
}

std::string OpenSurvey(const std::string& name, AppState& state) {
  std::string failure;
  const std::string read = ReadSurvey(name, state.survey, failure);
  if (read.empty()) return failure;
  const std::string profile = ProfileFileName(state.survey.dataDirectory, state.survey.firstFileNumber, ".DZT");
  ProfileTiming timing;
  if (const std::string unread = ReadProfileTiming(profile, timing); !unread.empty()) {
    // The survey is open at this point, so this is no failure of the whole. The window of an
    // earlier survey is dropped, or its times would be offered for this one.
    state.profileWindow.reset();
    return read + " The slice form's time fields stay to be typed: " + unread;
  }
  state.profileWindow = SuggestedSliceWindow(timing);
  const SliceTimeWindow& w = *state.profileWindow;
  return read + StringPrintf(" Slice form: Start Time %g ns, window %g to %g ns in %d layers, from %s (%d samples over "
                             "%g ns, time zero %g ns after the first sample).",
                             w.startTime, w.zFirst, w.zLast, w.layers, profile.c_str(), timing.samples, timing.rangeNs,
                             timing.timeZeroNs);
}

}  // namespace karvel

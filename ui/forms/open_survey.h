// Reopening a survey in a new session: a parameter file written earlier
// (GPR_Input.txt or a copy of it) is read into the survey record, so the
// slice form's starting values and input names come from it.
#pragma once

#include <string>

#include "core/survey/survey_parameters.h"

namespace karvel {

// Title of the messages of reopening a survey.
inline constexpr const char* kOpenSurveyTitle = "Open Survey Parameters";

// Reads `name` with the parameter file's reader: the folder (which becomes
// both the working and the data folder), the file root, the file range and,
// when the file has one, the first layout section (profiling direction, unit
// marker, profile separation, minimum and maximum along the profiles). The
// record changes only when the file could be opened and names a folder.
// Returns the text to show the user.
std::string OpenSurveyParameters(const std::string& name, SurveyParameters& survey);

struct AppState;

// As OpenSurveyParameters into `state.survey`; then the first profile's
// header suggests the slice form's time fields (state.profileWindow), and
// the text says which file they came from, or why there are none.
std::string OpenSurvey(const std::string& name, AppState& state);

}  // namespace karvel

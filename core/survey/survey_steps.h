// Which of a survey's steps are done, told by the files each step leaves in
// the survey's folders, so the desktop can show a user where they stand and
// where the step's files went. Nothing is remembered between runs: the
// folders are looked at again each time.
#pragma once

#include <string>
#include <vector>

#include "core/survey/survey_parameters.h"

namespace karvel {

enum class SurveyStepKind { kRenamed, kAligned, kNavigation, kMarks, kSlices };

struct SurveyStep {
  SurveyStepKind kind;
  bool done = false;
  // The folder where the step's files were found (as the program spells
  // it); empty when the survey names none.
  std::string folder;
};

// "Renamed", "Aligned", "Navigation (XYZ)", "Marks (MRK)", "Slices".
const char* SurveyStepName(SurveyStepKind kind);

// The steps in the order a survey goes through them:
// - renamed: the data folder holds FILEn.DZT for every file number of the
//   survey's range;
// - aligned: the parameter file c:\GPR_Input\GPR_Input.txt records that
//   range (its file-set section) for a folder; that folder is shown;
// - navigation and marks: FILEn.XYZ, FILEn.MRK for every file number;
// - slices: the data folder holds an INF file.
// A survey whose range is empty (last below first) or that names no data
// folder has none done.
std::vector<SurveyStep> SurveySteps(const SurveyParameters& survey);

// One line of the list the main window shows: a ticked box, the step and
// its folder for a done step ("☑ Renamed — C:\DATA\"), an empty box and the
// step for one to do ("☐ Slices").
std::string SurveyStepLine(const SurveyStep& step);

}  // namespace karvel

// What the Runs of Make XYZ Files and of the Survey Wheel method hand on
// once their coordinate files are written: the marks per profile and the
// extent along the profiles into SurveyParameters, and a layout section
// appended to the parameter file.
#pragma once

#include "core/report/reporter.h"
#include "core/survey/region_grid.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// Copies the grid's marksPerRegion into the survey for entries 0 to the
// survey's regionCount - 1, and sets minAlongProfile / maxAlongProfile to
// the smallest start and largest end over the grid's regions (region 0's
// values when the grid has none).
void HandOverLayout(const RegionGrid& grid, SurveyParameters& survey);

// Appends a layout section to the parameter file and sets
// survey.xyzSectionWritten to 1, warning first when an earlier section was
// already written. False, after its message, when the folder c:\GPR_Input
// is missing or the file cannot be written; then nothing is noted.
bool AppendLayoutSection(int profilingDirection, float unitMarker, float profileSeparation,
                         SurveyParameters& survey, Reporter& reporter);

}  // namespace karvel

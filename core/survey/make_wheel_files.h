// The Run of the Survey Wheel method: for every profile of the regions
// entered in the wheel grid, a coordinate file with three points (first,
// middle and last trace along the profile) and a mark file with the three
// matching trace numbers taken from the profile's data file; then the
// layout handed on to SurveyParameters and appended to the parameter file.
// The form opens the slice form when the Run completes.
#pragma once

#include "core/report/reporter.h"
#include "core/survey/region_grid.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// The form's values the Run takes.
struct WheelRunEntry {
  int profilingDirection = 1;  // 0 x-direction, 1 y-direction, -1 none chosen
  float profileSeparation = 1;
};

enum class MakeWheelFilesStatus {
  kComplete,
  kMarksMissing,  // done, but some data files could not be identified
  kNoDirection,
  kTooManyMarks,  // a region's position count does not fit
  kFileNotWritten,
  kParameterFileNotWritten,
};

// Runs the method, showing every message itself. A data file that cannot be
// identified gets a message and no mark file (none from an earlier Run is
// left either), and the Run goes on with the next profile. kComplete and
// kMarksMissing mean the files and the layout are written.
MakeWheelFilesStatus MakeWheelFiles(const WheelRunEntry& entry, RegionGrid& grid, SurveyParameters& survey,
                                    Reporter& reporter);

}  // namespace karvel

// The Run of Make XYZ Files: one coordinate file per profile of the regions
// entered in the grid, the layout handed on to SurveyParameters, and a
// layout section appended to the parameter file when asked.
#pragma once

#include <string>

#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/survey/profile_files.h"
#include "core/survey/region_grid.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// The form's values the Run takes.
struct XyzRunEntry {
  int profilingDirection = -1;  // 0 x-profiling, 1 y-profiling, -1 none chosen
  float unitMarker = 1;
  float profileSeparation = 1;
  bool writeParameterFile = true;  // "Write to Input.txt": yes
};

enum class MakeXyzFilesStatus {
  kComplete,
  kNoDirection,
  kNoUnitMarker,             // a unit marker of 0 places no marks
  kTooManyMarks,             // a region's mark count does not fit
  kFileNotWritten,           // a coordinate file could not be written
  kParameterFileNotWritten,  // c:\GPR_Input missing or not writable
  kCancelled,                // the progress function asked the Run to stop
};

// Runs Make XYZ Files, showing every message itself (titled
// kMakeXyzMessageTitle, the missing-folder message kGprInputMissingTitle).
// Stops at the first failure; files written before it stay. `progress`
// hears of each coordinate file before it is written; its false stops the
// Run there (kCancelled, nothing said).
MakeXyzFilesStatus MakeXyzFiles(const XyzRunEntry& entry, RegionGrid& grid, SurveyParameters& survey,
                                Reporter& reporter, const ProgressFn& progress = {});

// Writes the coordinate file of one profile: the count m, then m points from
// `start` in steps of `unitMarker` along the profile at `across`.
WriteResult SaveXyzFile(const std::string& name, int profilingDirection, int32_t marks, float start,
                 float unitMarker, float across);

}  // namespace karvel

// Building a slice job from the slice form's values: the form's starting
// values (SetSliceDefaults) and the checks of Submit Input (GetParameters).
#pragma once

#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// Outcomes of GetParameters; the numbers are the rows of its message table,
// except kGetParametersNoMemory.
enum GetParametersStatus : int {
  kGetParametersSubmitted = 0,
  kGetParametersBadX = 1,          // X first, last or columns inappropriate
  kGetParametersOneColumn = 2,     // one column, and X is not the slice direction
  kGetParametersBadY = 3,
  kGetParametersOneRow = 4,
  kGetParametersBadZ = 5,
  kGetParametersOneLayer = 6,
  kGetParametersNoBoxX = 7,        // search box sizes must be above 0
  kGetParametersNoBoxY = 8,
  kGetParametersNoBoxZ = 9,
  kGetParametersNoDataFile = 10,   // a data file of the range cannot be opened
  kGetParametersNoXyzFile = 11,    // (rows of the table no check gives)
  kGetParametersNoMrkFile = 12,
  kGetParametersNoInputFile = 13,
  kGetParametersFilesReversed = 14,  // the range ends before it starts
  kGetParametersNameTooLong = 15,  // a name longer than kMaxSliceNameLength characters
  // Storage for the input list ran out, and the message has been shown
  // already: outside the message table.
  kGetParametersNoMemory = -1,
};

// The slice form's starting values for the survey `survey`.
SliceSettings SetSliceDefaults(const SurveyParameters& survey);

// Checks `settings`, derives cell and default box sizes (written back into
// `settings` as well), builds the names from survey.dataDirectory and fills
// `job`. The data files of the range are checked in order as their names
// are made; the first that cannot be opened ends the call with
// kGetParametersNoDataFile. Returns kGetParametersSubmitted when the job is
// complete, another outcome of GetParametersMessage otherwise, or
// kGetParametersNoMemory. The job is reset first, so a failed call leaves it
// reset.
GetParametersStatus GetParameters(SliceSettings& settings, const SurveyParameters& survey, SliceJob& job, Reporter& reporter);

// Message of a GetParameters code; codes outside the table give "".
const char* GetParametersMessage(int status);

}  // namespace karvel

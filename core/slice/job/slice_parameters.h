// Building a slice job from the slice form's values: the form's starting
// values (SetSliceDefaults) and the checks of Submit Input (GetParameters).
#pragma once

#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// Outcomes of GetParameters.
enum class GetParametersStatus {
  kSubmitted,
  kBadX,       // X first, last or columns inappropriate
  kOneColumn,  // one column, and X is not the slice direction
  kBadY,
  kOneRow,
  kBadZ,
  kOneLayer,
  kNoBoxX,  // search box sizes must be above 0
  kNoBoxY,
  kNoBoxZ,
  kNoDataFile,  // a data file of the range cannot be opened
  kNoXyzFile,   // (rows of the table no check gives)
  kNoMrkFile,
  kNoInputFile,
  kFilesReversed,  // the range ends before it starts
  kNameTooLong,    // a name longer than kMaxSliceNameLength characters
  // Storage for the input list ran out, and the message has been shown
  // already: it has no text of its own.
  kNoMemory,
};

// The slice form's starting values for the survey `survey`.
SliceSettings SetSliceDefaults(const SurveyParameters& survey);

// Checks `settings`, derives cell and default box sizes (written back into
// `settings` as well), builds the names from survey.dataDirectory and fills
// `job`. The data files of the range are checked in order as their names
// are made; the first that cannot be opened ends the call with kNoDataFile.
// Returns kSubmitted when the job is complete, kNoMemory (already told), or
// the check that failed. The job is reset first, so a failed call leaves it
// reset.
GetParametersStatus GetParameters(SliceSettings& settings, const SurveyParameters& survey, SliceJob& job, Reporter& reporter);

// The message of an outcome; "" for kNoMemory.
const char* Message(GetParametersStatus status);

}  // namespace karvel

// Building a slice job from the slice form's values: the form's starting
// values (SetSliceDefaults) and the checks of Submit Input (GetParameters).
#pragma once

#include "core/report/reporter.h"
#include "core/slice/slice_job.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// GetParameters outcomes besides the codes of its message table: storage for
// the input list ran out, and the message has been shown already.
inline constexpr int kGetParametersNoMemory = -1;
// A data file of the range cannot be opened (a code of the message table).
inline constexpr int kGetParametersNoDataFile = 10;
// A name of the job would be longer than kMaxSliceNameLength characters.
inline constexpr int kGetParametersNameTooLong = 15;

// The slice form's starting values for the survey `survey`.
SliceSettings SetSliceDefaults(const SurveyParameters& survey);

// Checks `settings`, derives cell and default box sizes (written back into
// `settings` as well), builds the names from survey.dataDirectory and fills
// `job`. The data files of the range are checked in order as their names
// are made; the first that cannot be opened ends the call with
// kGetParametersNoDataFile. Returns 0 when the job is complete (submitted), a code of
// GetParametersMessage otherwise, or kGetParametersNoMemory. The job is reset
// first, so a failed call leaves it reset.
int GetParameters(SliceSettings& settings, const SurveyParameters& survey, SliceJob& job, Reporter& reporter);

// Message of a GetParameters code; codes outside the table give "".
const char* GetParametersMessage(int status);

}  // namespace karvel

// Topography in the run's input stage: a profile's marks take their
// elevations from its elevation file, and once its grid is loaded every
// trace is shifted later by the time its depth below the job's datum takes,
// so that one time (one slice) is one elevation throughout the survey.
#pragma once

#include <string>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Replaces the Z of every mark of `file` (read from its MRK and XYZ files)
// by the elevation the elevation file beside `dataName` gives the same
// trace. Returns "" or why the elevations cannot be taken.
std::string TakeMarkElevations(const std::string& dataName, FileInProgress& file);

// Shifts every loaded trace of the run's file by the two-way time of
// job.datum_elevation − its elevation (trace_Zval).
void ShiftTracesByElevation(SliceRun& run);

}  // namespace karvel

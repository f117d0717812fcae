// Fills the volume's cells that no trace reached from those that traces
// reached, one layer (one time window) at a time in the survey's plane, by
// the job's interpolation method. Filled cells take count 1 and the
// interpolated value as their sum, so the rest of the run treats them as
// reached; the run's results count them per slice.
#pragma once

#include <string>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Does nothing when the job has no interpolation. False, with GDAL's reason
// in `error`, when the gridding failed.
bool FillBetweenLines(SliceRun& run, std::string& error);

}  // namespace karvel

// The datum of a job with topography = yes: the elevation of the survey's
// highest trace, which every trace is brought down to.
#pragma once

#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/slicejob/slice_job_file.h"

namespace karvel {

// Sets job.datum_elevation from the elevation files of job's profiles.
// Returns "" or, naming the key's line, the profile whose elevation file is
// missing or cannot be read.
std::string SetTopographyDatum(const SliceJobFile& file, SliceJob& job);

// The INF file's line recording the datum (without a line end); none
// without topography.
std::vector<std::string> TopographyInfLines(const SliceJob& job);

}  // namespace karvel

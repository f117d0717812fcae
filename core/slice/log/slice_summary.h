// The summary of a finished slice run: the gains tie levelling fitted, and
// warnings: slices whose values in the TXT files are all or mostly 0
// (amplitudes too weak for the files' precision), and processed samples
// clipped to fit the 16-bit grid.
#pragma once

#include <string>

#include "core/slice/job/slice_job.h"

namespace karvel {

// The warnings of `run` (its volume finished), one a line, or "".
std::string SliceRunWarnings(const SliceRun& run);

}  // namespace karvel

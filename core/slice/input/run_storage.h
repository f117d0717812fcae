// Giving back what a run holds: the file in progress after each file, and
// everything at the end of the run.
#pragma once

#include "core/slice/job/slice_job.h"

namespace karvel {

// Releases the storage of the file in progress (its marks, coordinates,
// positions and grid; the grid keeps its storage for the next file).
void ReleaseFileStorage(SliceRun& run);

// Releases every storage block the run owns (volume, cell accumulators,
// marks, coordinates, positions and the grid), leaving each empty. Safe at
// any point, also on a run released before.
void FreeSliceRun(SliceRun& run);

}  // namespace karvel

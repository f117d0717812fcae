// Volume generation: reads every profile of the job, places its traces in
// the volume's cells and turns the cell sums into the 16-bit volume.
#pragma once

#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/slice/job/generate_slices_status.h"
#include "core/slice/job/slice_job.h"
#include "core/slice/log/slice_log.h"
#include "core/slice/stacking/stacking.h"

namespace karvel {

// Builds the run's volume, cell accumulators and results from every input
// file of run.job. A failing inner routine's message is shown titled
// "Tomogrid Error" where it fails, and its outcome returned; kLogIncomplete
// returns a whole volume whose log was cut short (already told). After a
// failure the run may still hold storage of the file in progress, which
// FreeSliceRun releases. `stackFile` is the stacking step (the engine's own
// unless a test supplies another). `progress` is called before each file and
// once after the last; when it answers false the run ends with kStopped.
GenerateSlicesStatus GenerateSlices(SliceRun& run, Reporter& reporter, const StackFileFn& stackFile = {},
                                    const ProgressFn& progress = {});

// The figures, the navigation and the position of every used trace of input
// file `fileIndex` of run.job, loaded into run.file as the run loads them
// before the file's grid; failures are shown as GenerateSlices shows them.
// Returns kDone or the outcome of the failing step.
GenerateSlicesStatus LoadFilePositions(SliceRun& run, int fileIndex, Reporter& reporter);

// Value of an empty cell: zero amplitude (zero_level) when the samples are
// kept as they are, otherwise 0.
double SliceFillValue(const SliceJob& job);

}  // namespace karvel

// One slice run: build the volume, write the slices and the INF file,
// release the run's storage and report.
#pragma once

#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"
#include "core/slice/stacking/stacking.h"

namespace karvel {

// Title of the run's messages, and its two outcomes as the user is told them.
inline constexpr const char* kSliceRunTitle = "Tomogrid Message";
inline constexpr const char* kSliceRunComplete = "Tomogrid is complete";
inline constexpr const char* kSliceRunReturnedWithErrors = "Tomogrid returned with errors.";
// Title of its failures, and the one failure that leaves the slices whole.
inline constexpr const char* kSliceErrorTitle = "Tomogrid Error";
inline constexpr const char* kSliceEmptyCells = "Volume cells were empty. See INF file.";

// Runs run.job (the run's own copy of the submitted job). `errorFlag` is set
// to 1 on any failure and when the volume has empty cells; every failure is
// shown titled "Tomogrid Error". The run's storage is released at the end;
// its results stay (all zero when the volume was never finished), with the
// warnings of a written volume for the caller to show after its outcome.
// `stackFile` replaces the engine's stacking step (tests only). When
// `progress` stops the run, nothing is written or shown and the flag is 1.
void RunSliceJob(SliceRun& run, int& errorFlag, Reporter& reporter, const StackFileFn& stackFile = {},
                 const ProgressFn& progress = {});

}  // namespace karvel

// One slice run: build the volume, write the slices and the INF file,
// release the run's storage and report.
//
// How the slice engine reports. A routine that can fail returns a scoped
// outcome (`enum class ...Status`, its success first) and nothing else
// tells that it failed: no error flag beside it. Each outcome enum has one
// `Message(outcome)`, a switch over every value with no default, so a value
// left without its text fails the build (-Wswitch under -Werror). A step
// whose fault carries detail from below (the processing chain's parameter,
// GDAL's reason) returns that text instead, "" when it succeeded. The
// messages a run shows go through the Reporter in the order the run meets
// them; the caller tells the run's end with Message(SliceRunStatus).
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

// How a run ended; where two apply, the later in this list.
enum class SliceRunStatus {
  kComplete,       // the slice set is written and every cell holds traces
  kEmptyCells,     // written, but some cells hold no trace (told as kSliceEmptyCells)
  kLogIncomplete,  // written, but the diagnostic log was cut short
  kFailed,         // the volume or its files could not be made; the failure was shown
  kStopped,        // stopped through `progress`: nothing written or shown
};

// kSliceRunComplete for kComplete, kSliceRunReturnedWithErrors for the
// others, "" for kStopped.
const char* Message(SliceRunStatus status);

// Runs run.job (the run's own copy of the submitted job); every failure is
// shown titled "Tomogrid Error". The run's storage is released at the end;
// its results stay (all zero when the volume was never finished), with the
// warnings of a written volume for the caller to show after its outcome.
// `stackFile` replaces the engine's stacking step (tests only).
SliceRunStatus RunSliceJob(SliceRun& run, Reporter& reporter, const StackFileFn& stackFile = {},
                           const ProgressFn& progress = {});

}  // namespace karvel

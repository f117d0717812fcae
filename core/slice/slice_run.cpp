/*
 * Takes one slice job from stacking to its saved files and the messages about it. The volume is
 * generated first, then moved to the job's own cells, saved, and searched for warnings before the
 * storage goes. Every way out of RunSliceJob frees the run, leaving run.results for the caller.
 */
#include "core/slice/slice_run.h"

#include <string>

#include "core/slice/generate_slices.h"
#include "core/slice/input/run_storage.h"
#include "core/slice/output/slice_outputs.h"
#include "core/slice/log/slice_summary.h"
#include "platform/temporary_names.h"

namespace karvel {
namespace {

void ShowError(Reporter& reporter, const char* message) {
  reporter.Message("\n" + std::string(message) + "\n", kSliceErrorTitle);
}

}  // namespace

const char* Message(SliceRunStatus status) {
  switch (status) {
    case SliceRunStatus::kComplete: return kSliceRunComplete;
    case SliceRunStatus::kEmptyCells:
    case SliceRunStatus::kLogIncomplete:
    case SliceRunStatus::kFailed: return kSliceRunReturnedWithErrors;
    case SliceRunStatus::kStopped: return "";
  }
  // Reached only by a value outside the enum.
  return "";
}

SliceRunStatus RunSliceJob(SliceRun& run, Reporter& reporter, const StackFileFn& stackFile,
                           const ProgressFn& progress) {
  const GenerateSlicesStatus generated = GenerateSlices(run, reporter, stackFile, progress);
  if (generated == GenerateSlicesStatus::kStopped) {
    // Stopped on request: nothing is written and the caller says so.
    FreeSliceRun(run);
    return SliceRunStatus::kStopped;
  }
  // A log cut short does not spoil the volume, so that outcome goes on to saving and is reported
  // at the end.
  if (generated != GenerateSlicesStatus::kDone && generated != GenerateSlicesStatus::kLogIncomplete) {
    ShowError(reporter, Message(generated));
    FreeSliceRun(run);
    return SliceRunStatus::kFailed;
  }
  // A tile's slice files give its own cells' coordinates.
  MoveToOwnCells(run.job);
  const SliceSetSaved saved = SaveSliceSet(run);
  if (const std::string note = StaleTemporariesNote(saved.removedTemporaries); !note.empty())
    reporter.Message(note, "Tomogrid Message");
  if (saved.data != SaveSlicesStatus::kSaved || saved.info != SaveInfStatus::kSaved) {
    FreeSliceRun(run);
    // The outcomes were returned by value, so they are still readable after the release. A slice
    // failure is shown in preference to the INF outcome, as the INF is not written then.
    ShowError(reporter, saved.data != SaveSlicesStatus::kSaved ? Message(saved.data) : Message(saved.info));
    return SliceRunStatus::kFailed;
  }
  // Gathered before FreeSliceRun, while the run still holds its storage.
  run.results.warnings = SliceRunWarnings(run);
  FreeSliceRun(run);
  if (run.results.num_empty_cells > 0) ShowError(reporter, kSliceEmptyCells);
  // With both a short log and empty cells, the empty-cell message is shown but kLogIncomplete is
  // returned.
  if (generated == GenerateSlicesStatus::kLogIncomplete) return SliceRunStatus::kLogIncomplete;
  return run.results.num_empty_cells > 0 ? SliceRunStatus::kEmptyCells : SliceRunStatus::kComplete;
}

}  // namespace karvel

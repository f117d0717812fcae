#include "core/slice/slice_run.h"

#include <string>

#include "core/slice/generate_slices.h"
#include "core/slice/input/run_storage.h"
#include "core/slice/slice_outputs.h"
#include "core/slice/log/slice_summary.h"
#include "platform/temporary_names.h"

namespace karvel {
namespace {

void ShowError(Reporter& reporter, const char* message) {
  reporter.Message("\n" + std::string(message) + "\n", kSliceErrorTitle);
}

}  // namespace

void RunSliceJob(SliceRun& run, int& errorFlag, Reporter& reporter, const StackFileFn& stackFile,
                 const ProgressFn& progress) {
  const GenerateSlicesStatus generated = GenerateSlices(run, errorFlag, reporter, stackFile, progress);
  if (generated == kGenerateSlicesStopped) {
    // Stopped on request: nothing is written and the caller says so.
    FreeSliceRun(run);
    errorFlag = 1;
    return;
  }
  if (generated != kGenerateSlicesDone) {
    ShowError(reporter, GenerateSlicesMessage(generated));
    FreeSliceRun(run);
    errorFlag = 1;
    return;
  }
  // A tile's slice files give its own cells' coordinates.
  MoveToOwnCells(run.job);
  const SliceSetSaved saved = SaveSliceSet(run);
  if (const std::string note = StaleTemporariesNote(saved.removedTemporaries); !note.empty())
    reporter.Message(note, "Tomogrid Message");
  if (saved.data != kSlicesSaved || saved.info != kInfSaved) {
    FreeSliceRun(run);
    ShowError(reporter, saved.data != kSlicesSaved ? SaveTomogridDataMessage(saved.data)
                                                   : SaveTomogridInfoMessage(saved.info));
    errorFlag = 1;
    return;
  }
  run.results.warnings = SliceRunWarnings(run);
  FreeSliceRun(run);
  if (run.results.num_empty_cells > 0) {
    ShowError(reporter, kSliceEmptyCells);
    errorFlag = 1;
  }
}

}  // namespace karvel

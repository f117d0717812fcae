#include "core/slice/slice_run.h"

#include <string>

#include "core/slice/generate_slices.h"
#include "core/slice/slice_outputs.h"

namespace karvel {
namespace {

void ShowError(Reporter& reporter, const char* message) {
  reporter.Message("\n" + std::string(message) + "\n", "Tomogrid Error");
}

}  // namespace

void RunSliceJob(SliceJob& job, int& errorFlag, Reporter& reporter, const StackFileFn& stackFile,
                 const ProgressFn& progress) {
  const int generated = GenerateSlices(job, errorFlag, reporter, stackFile, progress);
  if (generated == kGenerateSlicesStopped) {
    // Stopped on request: nothing is written and the caller says so.
    FreeSliceJob(job);
    errorFlag = 1;
    return;
  }
  if (generated != kGenerateSlicesDone) {
    ShowError(reporter, GenerateSlicesMessage(generated));
    FreeSliceJob(job);
    errorFlag = 1;
    return;
  }
  const SaveSlicesStatus data = SaveTomogridData(job);
  if (data != kSlicesSaved) {
    FreeSliceJob(job);
    ShowError(reporter, SaveTomogridDataMessage(data));
    errorFlag = 1;
    return;
  }
  const SaveInfStatus info = SaveTomogridInfo(job);
  if (info != kInfSaved) {
    FreeSliceJob(job);
    ShowError(reporter, SaveTomogridInfoMessage(info));
    errorFlag = 1;
    return;
  }
  FreeSliceJob(job);
  if (job.num_empty_cells > 0) {
    ShowError(reporter, "Volume cells were empty. See INF file.");
    errorFlag = 1;
  }
}

}  // namespace karvel

#include "core/slice/input/run_storage.h"

#include "core/slice/input/gpr_grid.h"

namespace karvel {

void ReleaseFileStorage(SliceRun& run) {
  run.file.tick_tracenum = {};
  run.file.tick_xyz = {};
  run.file.trace_Xval = {};
  run.file.trace_Yval = {};
  run.file.trace_Zval = {};
  GetGprDataAsGridU16(GridMode::kRelease, 0, run);
}

void FreeSliceRun(SliceRun& run) {
  run.job.data_infilenames = {};
  run.volume = {};
  run.cell_info = {};
  ReleaseFileStorage(run);
  run.file.grid = {};  // the release keeps the grid's storage for the next file; give it back
}

}  // namespace karvel

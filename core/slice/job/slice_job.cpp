#include "core/slice/job/slice_job.h"

#include "core/slice/input/gpr_grid.h"

namespace karvel {

void ReleaseFileStorage(SliceRun& run) {
  run.file.tick_tracenum = {};
  run.file.tick_xyz = {};
  run.file.trace_Xval = {};
  run.file.trace_Yval = {};
  run.file.trace_Zval = {};
  GetGprDataAsGridU16(kGridRelease, 0, run);
}

void MoveToOwnCells(SliceJob& job) {
  if (job.first_column == 0 && job.first_row == 0) return;
  job.X_first += job.first_column * job.cell_Xsize;
  job.Y_first += job.first_row * job.cell_Ysize;
  job.X_last = job.X_first + (job.X_columns - 1) * job.cell_Xsize;
  job.Y_last = job.Y_first + (job.Y_rows - 1) * job.cell_Ysize;
  job.first_column = 0;
  job.first_row = 0;
}

void FreeSliceRun(SliceRun& run) {
  run.job.data_infilenames = {};
  run.volume = {};
  run.cell_info = {};
  ReleaseFileStorage(run);
  run.file.grid = {};  // the release keeps the grid's storage for the next file; give it back
}

}  // namespace karvel

#include "core/slice/slice_job.h"

#include "core/slice/gpr_grid.h"

namespace karvel {

void ReleaseFileStorage(SliceJob& job) {
  job.tick_tracenum = {};
  job.tick_xyz = {};
  job.trace_Xval = {};
  job.trace_Yval = {};
  job.trace_Zval = {};
  GetGprDataAsGridU16(kGridRelease, 0, job);
}

void FreeSliceJob(SliceJob& job) {
  job.data_infilenames = {};
  job.volume = {};
  job.cell_info = {};
  ReleaseFileStorage(job);
  job.grid = {};  // the release keeps the grid's storage for the next file; give it back
}

}  // namespace karvel

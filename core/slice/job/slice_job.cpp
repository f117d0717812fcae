/*
 * Shifts a tile's origin to its own first cell and zeroes the offsets, so a second call changes
 * nothing.
 */
#include "core/slice/job/slice_job.h"

namespace karvel {

void MoveToOwnCells(SliceJob& job) {
  if (job.first_column == 0 && job.first_row == 0) return;
  job.X_first += job.first_column * job.cell_Xsize;
  job.Y_first += job.first_row * job.cell_Ysize;
  // Uses the origin just moved: 10 columns of 0.5 from 100 end at 104.5.
  job.X_last = job.X_first + (job.X_columns - 1) * job.cell_Xsize;
  job.Y_last = job.Y_first + (job.Y_rows - 1) * job.cell_Ysize;
  job.first_column = 0;
  job.first_row = 0;
}

}  // namespace karvel

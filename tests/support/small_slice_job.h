// A small finished slice run for tests of what reads slice sets back: a volume
// of 3 columns (X 0..2 m), 2 rows (Y 0..1 m) and 4 layers (Z 2 ns apart from
// 2 ns, boxes 4 ns), cell (c, r, k) holding 8 * CellNumber(c, r, k), so a value
// read back names its cell. Written into c:\out as grid.INF and gridNN.TXT.
#pragma once

#include <cstdint>

#include "core/slice/job/slice_job.h"

namespace karvel::test {

inline int CellNumber(int c, int r, int k) { return (c * 2 + r) * 4 + k + 1; }

inline SliceRun SmallSliceRun(int sliceDir) {
  SliceRun run;
  run.job.num_files = 1;
  run.job.data_infilenames = {"c:\\F1.DZT"};
  run.job.inf_outfilename = "c:\\out\\grid.INF";
  run.job.txt_outfilename = "c:\\out\\grid";
  run.job.X_first = 0, run.job.X_last = 2, run.job.X_columns = 3, run.job.cell_Xsize = 1, run.job.box_Xsize = 0.5;
  run.job.Y_first = 0, run.job.Y_last = 1, run.job.Y_rows = 2, run.job.cell_Ysize = 1, run.job.box_Ysize = 1.5;
  run.job.Z_first = 2, run.job.Z_last = 10, run.job.Z_layers = 4, run.job.cell_Zsize = 2, run.job.box_Zsize = 4;
  run.job.amp_method = 2;
  run.job.slice_dir = sliceDir;
  run.volume.resize(24);
  run.cell_info.resize(24, CellInfo{1, 1});
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 2; ++r) {
      for (int k = 0; k < 4; ++k) run.volume[CellIndex(run.job, c, r, k)] = static_cast<uint16_t>(8 * CellNumber(c, r, k));
    }
  }
  return run;
}

}  // namespace karvel::test

// A small finished slice job for tests of what reads slice sets back: a volume
// of 3 columns (X 0..2 m), 2 rows (Y 0..1 m) and 4 layers (Z 2 ns apart from
// 2 ns, boxes 4 ns), cell (c, r, k) holding 8 * CellNumber(c, r, k), so a value
// read back names its cell. Written into c:\out as grid.INF and gridNN.TXT.
#pragma once

#include <cstdint>

#include "core/slice/slice_job.h"

namespace karvel::test {

inline int CellNumber(int c, int r, int k) { return (c * 2 + r) * 4 + k + 1; }

inline SliceJob SmallSliceJob(int sliceDir) {
  SliceJob job;
  job.num_files = 1;
  job.data_infilenames = {"c:\\F1.DZT"};
  job.inf_outfilename = "c:\\out\\grid.INF";
  job.txt_outfilename = "c:\\out\\grid";
  job.X_first = 0, job.X_last = 2, job.X_columns = 3, job.cell_Xsize = 1, job.box_Xsize = 0.5;
  job.Y_first = 0, job.Y_last = 1, job.Y_rows = 2, job.cell_Ysize = 1, job.box_Ysize = 1.5;
  job.Z_first = 2, job.Z_last = 10, job.Z_layers = 4, job.cell_Zsize = 2, job.box_Zsize = 4;
  job.amp_method = 2;
  job.slice_dir = sliceDir;
  job.volume.resize(24);
  job.cell_info.resize(24, CellInfo{1, 1});
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 2; ++r) {
      for (int k = 0; k < 4; ++k) job.volume[CellIndex(job, c, r, k)] = static_cast<uint16_t>(8 * CellNumber(c, r, k));
    }
  }
  return job;
}

}  // namespace karvel::test

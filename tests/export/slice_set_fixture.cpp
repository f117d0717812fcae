#include "export/slice_set_fixture.h"

#include "core/slice/slice_outputs.h"

namespace karvel::test {

SliceSetFixture::SliceSetFixture(int sliceDir) {
  drives.MakeDir("drives/c/out");
  SliceJob job;
  job.num_files = 1;
  job.data_infilenames = {"c:\\F1.DZT"};
  job.inf_outfilename = kInf;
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
  job.cell_info[CellIndex(job, 1, 0, 2)] = CellInfo{0, 0};
  job.num_empty_cells = 1;
  EXPECT_EQ(SaveTomogridData(job), 0);
  EXPECT_EQ(SaveTomogridInfo(job), 0);
}

}  // namespace karvel::test

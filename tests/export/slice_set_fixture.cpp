#include "export/slice_set_fixture.h"

#include "core/slice/slice_outputs.h"

namespace karvel::test {

SliceSetFixture::SliceSetFixture(int sliceDir) {
  drives.MakeDir("drives/c/out");
  SliceJob job = SmallSliceJob(sliceDir);
  job.cell_info[CellIndex(job, 1, 0, 2)] = CellInfo{0, 0};
  job.num_empty_cells = 1;
  EXPECT_EQ(SaveTomogridData(job), 0);
  EXPECT_EQ(SaveTomogridInfo(job), 0);
}

}  // namespace karvel::test

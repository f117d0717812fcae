/*
 * Builds a small run in memory, marks one cell empty in both its cell table and its count, then
 * saves slices before INF.
 */
#include "export/slice_set_fixture.h"

#include "core/slice/output/slice_outputs.h"

namespace karvel::test {

SliceSetFixture::SliceSetFixture(int sliceDir) {
  drives.MakeDir("drives/c/out");
  SliceRun run = SmallSliceRun(sliceDir);
  run.cell_info[CellIndex(run.job, 1, 0, 2)] = CellInfo{0, 0};
  run.results.num_empty_cells = 1;
  EXPECT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  EXPECT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
}

}  // namespace karvel::test

#include "core/slice/stacking/fill_between_lines.h"

#include <gtest/gtest.h>

namespace karvel {
namespace {

// A run of 6 columns × 5 rows × 2 layers, 1 m cells, whose traces reached
// rows 0, 2 and 4 only; cell values are 10 × (row + 1) + layer.
SliceRun Striped(int sliceDir, const char* method) {
  SliceRun run;
  SliceJob& job = run.job;
  job.X_first = 0, job.cell_Xsize = 1, job.X_columns = 6;
  job.Y_first = 0, job.cell_Ysize = 1, job.Y_rows = 5;
  job.Z_layers = 2;
  job.slice_dir = sliceDir;
  job.interpolation = method;
  run.cell_info.assign(CellCount(job), CellInfo{0, 0});
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 5; r += 2)
      for (int k = 0; k < 2; ++k) run.cell_info[CellIndex(job, c, r, k)] = CellInfo{2, 2.0f * (10 * (r + 1) + k)};
  return run;
}

TEST(FillBetweenLines, FillsTheRowsBetweenTracksAndCountsThemPerSlice) {
  const struct {
    int slice_dir;
    std::vector<int64_t> per_slice;
  } cases[] = {{2, {12, 12}}, {0, {4, 4, 4, 4, 4, 4}}, {1, {0, 12, 0, 12, 0}}};
  for (const auto& c : cases) {
    SliceRun run = Striped(c.slice_dir, "invdist:power=2:radius1=1.1:radius2=1.1");
    std::string error;
    ASSERT_TRUE(FillBetweenLines(run, error)) << error;
    EXPECT_EQ(run.results.filled_per_slice, c.per_slice) << c.slice_dir;
    // Row 1 lies 1 m from rows 0 and 2 and further from the rest: the mean
    // of its two neighbours, reached cells untouched.
    for (int k = 0; k < 2; ++k) {
      const CellInfo& filled = run.cell_info[CellIndex(run.job, 3, 1, k)];
      EXPECT_EQ(filled.count, 1.0f);
      EXPECT_FLOAT_EQ(filled.sum, 20.0f + k);
      EXPECT_EQ(run.cell_info[CellIndex(run.job, 3, 2, k)].sum, 2.0f * (30 + k));
    }
  }
}

TEST(FillBetweenLines, WithoutAMethodLeavesTheRunAsItIs) {
  SliceRun run = Striped(2, "");
  const std::vector<CellInfo> before(run.cell_info.begin(), run.cell_info.end());
  std::string error;
  ASSERT_TRUE(FillBetweenLines(run, error));
  EXPECT_TRUE(run.results.filled_per_slice.empty());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(run.cell_info[i].count, before[i].count) << i;
}

TEST(FillBetweenLines, AMethodGdalRefusesFailsTheRunWithItsReason) {
  SliceRun run = Striped(2, "nosuchmethod");
  std::string error;
  EXPECT_FALSE(FillBetweenLines(run, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace karvel

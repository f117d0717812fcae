// Tiles of a generated survey against its whole run, and the profiles each
// tile reads against a brute-force look at every trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "core/slice/stacking/box_index.h"
#include "core/formats/text/string_printf.h"
#include "core/slice/generate_slices.h"
#include "core/formats/nav/nav_file_readers.h"
#include "core/slice/job/slice_parameters.h"
#include "core/tiles/profile_extents.h"
#include "core/tiles/tile_plan.h"
#include "support/fake_ui.h"
#include "platform/path.h"
#include "support/temp_drives.h"
#include "tools/demo_survey/synthetic_survey.h"

namespace karvel {
namespace {

class TiledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    design_.profiles = 9;
    design_.length_m = 6;
    design_.separation_m = 0.45;
    design_.samples = 256;
    design_.range_ns = 30;
    design_.scans_per_m = 20;
    survey_.dataDirectory = "C:\\GPR_Data\\";
    survey_.fileRoot = "\\GEN";
    ASSERT_EQ(WriteSyntheticSurvey(design_, survey_), "");
    // Cells of 0.2 m from 0.1 m (not exact in binary), boxes wider than a
    // cell so neighbouring tiles share traces at their edges.
    SliceSettings s = DemoSliceSettings(design_, survey_);
    s.X_first = 0.1f, s.X_last = 5.9f, s.X_columns = 30, s.box_Xsize = 0.5f;
    s.Y_first = -0.3f, s.Y_last = 3.9f, s.Y_rows = 22, s.box_Ysize = 0.7f;
    s.Z_first = 1, s.Z_last = 28, s.Z_layers = 10, s.box_Zsize = 4.5f;
    s.expand_text = "TRUE";
    ASSERT_EQ(GetParameters(s, survey_, job_, ui_), GetParametersStatus::kSubmitted);
    PutMarksOnBoxBounds();
    ASSERT_EQ(IndexProfiles(job_, ui_, extents_), "");
  }

  // Moves every profile's marks onto the lower bounds of the whole grid's
  // boxes (as exact doubles), where a box placed from a tile's own origin
  // would round otherwise and take or leave the trace.
  void PutMarksOnBoxBounds() {
    const AxisBoxes xs(job_.X_first, job_.cell_Xsize, job_.box_Xsize, job_.X_columns);
    const AxisBoxes ys(job_.Y_first, job_.cell_Ysize, job_.box_Ysize, job_.Y_rows);
    for (int p = 0; p < design_.profiles; ++p) {
      const std::string name = ResolvePath(survey_.dataDirectory + "FILE" + std::to_string(design_.first_file + p) + ".XYZ");
      std::vector<TickXyz> marks;
      int32_t count = 0;
      ASSERT_EQ(GetXyzData(name, count, marks), kNavFileRead);
      const double y = ys.low[static_cast<std::size_t>(2 * p + 1)];
      std::string text = std::to_string(count) + "\n";
      for (int32_t m = 0; m < count; ++m) {
        const std::size_t column = static_cast<std::size_t>(std::lround(marks[m].x / job_.cell_Xsize));
        text += StringPrintf("%.17g %.17g 0\n", xs.low[std::min(column, xs.low.size() - 1)], y);
      }
      test::WriteFileText(name, text);
    }
  }

  // The unrounded cell values of a run of `job`.
  LargeVector<float> Run(const SliceJob& job) {
    SliceRun run{.job = job};
    run.keep_cell_values = true;
    EXPECT_EQ(GenerateSlices(run, ui_), GenerateSlicesStatus::kDone);
    return std::move(run.cell_values);
  }

  // Profiles with a trace inside a search box of the tile, trace by trace.
  std::set<int> BruteForceProfiles(const TileCells& cells) {
    const AxisBoxes xs(job_.X_first, job_.cell_Xsize, job_.box_Xsize, job_.X_columns);
    const AxisBoxes ys(job_.Y_first, job_.cell_Ysize, job_.box_Ysize, job_.Y_rows);
    std::set<int> found;
    for (int p = 0; p < job_.num_files; ++p) {
      SliceRun run{.job = job_};
      EXPECT_EQ(LoadFilePositions(run, p, ui_), GenerateSlicesStatus::kDone);
      for (std::size_t t = 0; t < run.file.trace_Xval.size(); ++t) {
        for (int c = cells.first_column; c < cells.first_column + cells.columns; ++c) {
          for (int r = cells.first_row; r < cells.first_row + cells.rows; ++r) {
            if (xs.Holds(static_cast<std::size_t>(c), run.file.trace_Xval[t]) &&
                ys.Holds(static_cast<std::size_t>(r), run.file.trace_Yval[t])) {
              found.insert(p);
            }
          }
        }
      }
    }
    return found;
  }

  test::TempDrives drives_;
  test::FakeUi ui_;
  SurveyDesign design_;
  SurveyParameters survey_;
  SliceJob job_;
  std::vector<ProfileExtent> extents_;
};

TEST_F(TiledRun, EveryTileHoldsTheWholeRunsCellValuesBitForBit) {
  const LargeVector<float> whole = Run(job_);
  ASSERT_EQ(whole.size(), CellCount(job_));
  for (const TileSplit split : {TileSplit{2, 2}, TileSplit{3, 1}, TileSplit{5, 4}}) {
    const TilePlan plan = MakeTilePlan(job_, split, extents_);
    for (const PlannedTile& tile : plan.tiles) {
      SCOPED_TRACE(TileSplitText(split) + " tile " + std::to_string(tile.index.i) + "," + std::to_string(tile.index.j));
      SliceJob tileJob = TileJob(job_, tile.cells);
      tileJob.data_infilenames.clear();
      for (const int p : tile.profiles) tileJob.data_infilenames.push_back(job_.data_infilenames[p]);
      tileJob.num_files = static_cast<int32_t>(tile.profiles.size());
      const LargeVector<float> values = Run(tileJob);
      ASSERT_EQ(values.size(), CellCount(tileJob));
      int differing = 0;
      for (int c = 0; c < tile.cells.columns; ++c) {
        for (int r = 0; r < tile.cells.rows; ++r) {
          for (int k = 0; k < job_.Z_layers; ++k) {
            const float a = values[CellIndex(tileJob, c, r, k)];
            const float b = whole[CellIndex(job_, tile.cells.first_column + c, tile.cells.first_row + r, k)];
            differing += std::memcmp(&a, &b, sizeof a) != 0;  // NaN (empty) equals NaN
          }
        }
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST_F(TiledRun, ThePlansProfileListsHoldEveryProfileATraceOfReachesTheTileWith) {
  const TilePlan plan = MakeTilePlan(job_, {3, 4}, extents_);
  std::size_t shared = 0;
  std::vector<int> readBy(static_cast<std::size_t>(job_.num_files), 0);
  for (const PlannedTile& tile : plan.tiles) {
    SCOPED_TRACE(std::to_string(tile.index.i) + "," + std::to_string(tile.index.j));
    const std::set<int> brute = BruteForceProfiles(tile.cells);
    // Straight lines along X: the extent test finds exactly the profiles
    // whose traces reach the tile's boxes.
    EXPECT_EQ(std::set<int>(tile.profiles.begin(), tile.profiles.end()), brute);
    for (const int p : tile.profiles) ++readBy[static_cast<std::size_t>(p)];
  }
  for (const int count : readBy) shared += count > 3;
  EXPECT_GT(shared, 0u);  // boxes wider than a cell: some profiles are read by two rows of tiles
  EXPECT_LT(plan.tiles[0].profiles.size(), static_cast<std::size_t>(job_.num_files));
}

TEST_F(TiledRun, TheMemoryLimitChoosesTheFewestTilesThatFit) {
  const uint64_t whole = MakeTilePlan(job_, {1, 1}, extents_).tiles[0].memory;
  EXPECT_EQ(ChooseTileSplit(job_, extents_, whole), (TileSplit{1, 1}));
  // A quarter of the cells beside the largest profile.
  const TileCells all{0, job_.X_columns, 0, job_.Y_rows};
  const uint64_t cells = TileMemoryBytes(all, job_.Z_layers, extents_, {}) - kTileRunFootprint;
  const uint64_t limit = whole - cells + cells / 4;
  const std::optional<TileSplit> quarter = ChooseTileSplit(job_, extents_, limit);
  ASSERT_TRUE(quarter);
  EXPECT_GE(quarter->Count(), 4);
  const TilePlan plan = MakeTilePlan(job_, *quarter, extents_);
  for (const PlannedTile& tile : plan.tiles) EXPECT_LE(tile.memory, limit);
  // The next smaller count of tiles does not fit.
  for (int n = 1; n < quarter->Count(); ++n) {
    for (int nx = 1; nx <= n; ++nx) {
      if (n % nx || nx > job_.X_columns || n / nx > job_.Y_rows) continue;
      uint64_t largest = 0;
      for (const PlannedTile& tile : MakeTilePlan(job_, {nx, n / nx}, extents_).tiles) largest = std::max(largest, tile.memory);
      EXPECT_GT(largest, limit) << nx << "x" << n / nx;
    }
  }
  // Even one cell per tile holds a whole profile.
  EXPECT_FALSE(ChooseTileSplit(job_, extents_, 1000));
}

}  // namespace
}  // namespace karvel

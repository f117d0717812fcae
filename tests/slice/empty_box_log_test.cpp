// The log lines of empty search boxes, written from rendered column texts:
// kept for the whole run or rendered again per file, the bytes are those of
// formatting every empty box's two lines in turn.
#include "core/slice/stacking/empty_box_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace karvel {
namespace {

// 6 columns of 0.5 m boxes and 5 rows of 1 m boxes; two profiles, the
// second a slant that leaves gaps inside the columns it crosses.
SliceRun RunOverSixByFiveBoxes() {
  SliceRun run;
  run.job.X_first = 0, run.job.cell_Xsize = 0.5, run.job.box_Xsize = 0.5, run.job.X_columns = 6;
  run.job.Y_first = 1, run.job.cell_Ysize = 1, run.job.box_Ysize = 1, run.job.Y_rows = 5;
  return run;
}

void SetTraces(SliceRun& run, const std::vector<std::pair<double, double>>& positions) {
  run.file.trace_Xval.clear();
  run.file.trace_Yval.clear();
  for (const auto& [x, y] : positions) {
    run.file.trace_Xval.push_back(x);
    run.file.trace_Yval.push_back(y);
  }
  run.file.grid_cols = static_cast<int32_t>(positions.size());
}

// The two lines of every box that holds none of the traces, as the plain
// loop formats them.
std::string Expected(const SliceRun& run) {
  std::string text;
  char line[256];
  for (int c = 0; c < run.job.X_columns; ++c) {
    const double xc = run.job.X_first + c * run.job.cell_Xsize, x1 = xc - run.job.box_Xsize / 2, x2 = xc + run.job.box_Xsize / 2;
    for (int r = 0; r < run.job.Y_rows; ++r) {
      const double yc = run.job.Y_first + r * run.job.cell_Ysize, y1 = yc - run.job.box_Ysize / 2, y2 = yc + run.job.box_Ysize / 2;
      bool held = false;
      for (int a = 0; a < run.file.grid_cols; ++a) {
        held = held || (x1 <= run.file.trace_Xval[a] && run.file.trace_Xval[a] < x2 && y1 <= run.file.trace_Yval[a] &&
                        run.file.trace_Yval[a] < y2);
      }
      if (held) continue;
      std::snprintf(line, sizeof line,
                    "col = %d, row = %d\r\nstack_count = %d, x = %g, x1 = %g, x2 = %g, y = %g, y1 = %g, y2 = %g\r\n", c,
                    r, 0, xc, x1, x2, yc, y1, y2);
      text += line;
    }
  }
  return text;
}

class EmptyBoxLogKept : public testing::TestWithParam<std::size_t> {};

TEST_P(EmptyBoxLogKept, WritesTheLinesOfEveryEmptyBoxOfEveryFile) {
  test::TempDrives drives;
  std::filesystem::create_directories(drives.Drive() / "GPR_OUTPUT");
  SliceRun run = RunOverSixByFiveBoxes();
  const AxisBoxes xs(run.job.X_first, run.job.cell_Xsize, run.job.box_Xsize, run.job.X_columns);
  const AxisBoxes ys(run.job.Y_first, run.job.cell_Ysize, run.job.box_Ysize, run.job.Y_rows);
  EmptyBoxLog text(xs, ys, GetParam());
  const std::vector<std::vector<std::pair<double, double>>> files = {
      {{0.1, 2.9}, {0.6, 3.0}, {1.1, 3.1}},                           // a straight line across row 2
      {{0.0, 0.5}, {0.5, 1.5}, {0.55, 3.5}, {1.5, 3.6}, {2.6, 5.4}}};  // a slant, gaps in its columns
  std::string expected;
  {
    SliceLog log;
    for (const auto& positions : files) {
      SetTraces(run, positions);
      expected += Expected(run);
      BoxTraces boxes;
      FindBoxTraces(run, xs, ys, boxes);
      auto occupied = std::make_shared<const OccupiedBoxes>(boxes);
      log.Queue([&text, occupied](LogOutput& out) { text.Write(*occupied, out); });
    }
    ASSERT_TRUE(log.Close());
  }
  EXPECT_EQ(test::ReadFileText(drives.Drive() / "GPR_OUTPUT" / "output.txt"), expected);
}

// Every column kept, none kept, and room for a few columns only.
INSTANTIATE_TEST_SUITE_P(Limits, EmptyBoxLogKept, testing::Values(kEmptyBoxLogKeptBytes, 0, 1500));

}  // namespace
}  // namespace karvel

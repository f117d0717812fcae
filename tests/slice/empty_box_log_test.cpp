// The log lines of empty search boxes, written from rendered column texts:
// kept for the whole run or rendered again per file, the bytes are those of
// formatting every empty box's two lines in turn.
#include "core/slice/empty_box_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace karvel {
namespace {

// 6 columns of 0.5 m boxes and 5 rows of 1 m boxes; two profiles, the
// second a slant that leaves gaps inside the columns it crosses.
SliceJob Job() {
  SliceJob job;
  job.X_first = 0, job.cell_Xsize = 0.5, job.box_Xsize = 0.5, job.X_columns = 6;
  job.Y_first = 1, job.cell_Ysize = 1, job.box_Ysize = 1, job.Y_rows = 5;
  return job;
}

void SetTraces(SliceJob& job, const std::vector<std::pair<double, double>>& positions) {
  job.trace_Xval.clear();
  job.trace_Yval.clear();
  for (const auto& [x, y] : positions) {
    job.trace_Xval.push_back(x);
    job.trace_Yval.push_back(y);
  }
  job.grid_cols = static_cast<int32_t>(positions.size());
}

// The two lines of every box that holds none of the traces, as the plain
// loop formats them.
std::string Expected(const SliceJob& job) {
  std::string text;
  char line[256];
  for (int c = 0; c < job.X_columns; ++c) {
    const double xc = job.X_first + c * job.cell_Xsize, x1 = xc - job.box_Xsize / 2, x2 = xc + job.box_Xsize / 2;
    for (int r = 0; r < job.Y_rows; ++r) {
      const double yc = job.Y_first + r * job.cell_Ysize, y1 = yc - job.box_Ysize / 2, y2 = yc + job.box_Ysize / 2;
      bool held = false;
      for (int a = 0; a < job.grid_cols; ++a) {
        held = held || (x1 <= job.trace_Xval[a] && job.trace_Xval[a] < x2 && y1 <= job.trace_Yval[a] &&
                        job.trace_Yval[a] < y2);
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
  SliceJob job = Job();
  const AxisBoxes xs(job.X_first, job.cell_Xsize, job.box_Xsize, job.X_columns);
  const AxisBoxes ys(job.Y_first, job.cell_Ysize, job.box_Ysize, job.Y_rows);
  EmptyBoxLog text(xs, ys, GetParam());
  const std::vector<std::vector<std::pair<double, double>>> files = {
      {{0.1, 2.9}, {0.6, 3.0}, {1.1, 3.1}},                           // a straight line across row 2
      {{0.0, 0.5}, {0.5, 1.5}, {0.55, 3.5}, {1.5, 3.6}, {2.6, 5.4}}};  // a slant, gaps in its columns
  std::string expected;
  {
    SliceLog log;
    for (const auto& positions : files) {
      SetTraces(job, positions);
      expected += Expected(job);
      BoxTraces boxes;
      FindBoxTraces(job, xs, ys, boxes);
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

#include "core/tiles/tile_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_drives.h"

namespace karvel {
namespace {

// Three profiles along X at y 0, 1 and 2 m over a grid of 10 x 6 cells of
// 0.5 m from (0, 0), boxes 1 m square.
SliceJob ThreeProfileJob() {
  SliceJob job;
  job.num_files = 3;
  job.data_infilenames = {"C:\\D\\FILE1.DZT", "C:\\D\\FILE2.DZT", "C:\\D\\FILE3.DZT"};
  job.inf_outfilename = "C:\\D\\\\GRID.INF";
  job.txt_outfilename = "C:\\D\\\\GRID";
  job.X_columns = 10, job.Y_rows = 6, job.Z_layers = 4;
  job.cell_Xsize = job.cell_Ysize = 0.5, job.box_Xsize = job.box_Ysize = 1;
  return job;
}

std::vector<ProfileExtent> ThreeProfiles() {
  return {{0, 4.5, 0, 0, 100, 64, 30}, {0, 4.5, 1, 1, 100, 64, 30}, {0.2, 4.1, 2, 2, 80, 64, 40}};
}

TEST(TilePlan, AWrittenPlanReadsBackWithItsTilesAndProfiles) {
  test::TempDrives drives;
  const SliceJob job = ThreeProfileJob();
  const TilePlan plan = MakeTilePlan(job, {2, 3}, ThreeProfiles());
  ASSERT_EQ(plan.tiles.size(), 6u);
  // Rows 0-1 (y 0 and 0.5) have boxes from -0.5 up to 1, open above: the
  // profile at y 1 lies in the next row of tiles only, although its boxes
  // reach down to y 0.5.
  EXPECT_EQ(plan.tiles[0].profiles, (std::vector<int>{0}));
  EXPECT_EQ(plan.tiles[2].profiles, (std::vector<int>{1}));  // rows 2-3: boxes from 0.5 up to 2
  EXPECT_EQ(plan.tiles[4].profiles, (std::vector<int>{2}));  // rows 4-5: boxes from 1.5 up to 3
  // Columns 5-9 (x 2.5 to 4.5, boxes from 2) reach every profile of their rows.
  EXPECT_EQ(plan.tiles[3].profiles, (std::vector<int>{1}));
  const std::string path = (drives.Root() / "job.plan").string();
  ASSERT_EQ(WriteTilePlan(path, job, plan), "");
  TilePlan read;
  ASSERT_EQ(ReadTilePlan(path, job, read), "");
  EXPECT_EQ(read.split, (TileSplit{2, 3}));
  EXPECT_EQ(read.names, job.data_infilenames);
  ASSERT_EQ(read.extents.size(), 3u);
  EXPECT_EQ(read.extents[2].x_low, 0.2);  // exact through the text
  EXPECT_EQ(read.extents[2].traces, 80);
  for (std::size_t t = 0; t < read.tiles.size(); ++t) {
    EXPECT_EQ(read.tiles[t].profiles, plan.tiles[t].profiles);
    EXPECT_EQ(read.tiles[t].memory, plan.tiles[t].memory);
  }
}

// A change to a written plan, and what the refusal says.
struct DamageCase {
  const char* what;
  const char* from;  // replaced in the plan's text ("" appends `to`)
  const char* to;
  const char* refusal;
};

const DamageCase kDamage[] = {
    {"another job's checksum", "job_checksum = ", "job_checksum = 1", "was made for another job"},
    {"no checksum", "job_checksum = ", "job_sum = ", "is damaged at line 2"},
    {"a split the grid cannot take", "tiles = 2x3", "tiles = 11x1", "cannot cut 10 columns"},
    {"a split without its tiles", "tiles = 2x3", "tiles = 2x2", "lists 6 tiles, not the 4 of its split"},
    {"a profile out of order", "profile = 1 ", "profile = 7 ", "is damaged at line 6"},
    {"a profile too many", "", "profile = 3 10 64 30 0 1 0 1 C:\\D\\FILE4.DZT\n", "was made for another job"},
    {"a tile reading an unknown profile", "profiles 2\n", "profiles 3\n", "is damaged at line"},
    {"a tile of other cells", "tile = 1,2 columns 5 5 rows 4 2", "tile = 1,2 columns 5 5 rows 3 3",
     "gives tile 1,2 cells other than the job's grid has there"},
    {"a negative trace count", "profile = 0 100", "profile = 0 -100", "is damaged at line 5"},
    {"a line that is no key", "", "garbage\n", "is damaged at line 14"},
};

TEST(TilePlan, ADamagedOrForeignPlanIsRefusedWithWhatIsWrong) {
  test::TempDrives drives;
  const SliceJob job = ThreeProfileJob();
  const std::string path = (drives.Root() / "job.plan").string();
  ASSERT_EQ(WriteTilePlan(path, job, MakeTilePlan(job, {2, 3}, ThreeProfiles())), "");
  const std::string good = test::ReadFileText(path);
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.what);
    std::string text = good;
    if (*c.from == '\0') {
      text += c.to;
    } else {
      const std::size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(c.from).size(), c.to);
    }
    test::WriteFileText(path, text);
    TilePlan read;
    read.split = {7, 7};
    const std::string refusal = ReadTilePlan(path, job, read);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_EQ(read.split, (TileSplit{7, 7}));  // left as it was
  }
  // A job changed after planning: the plan no longer fits.
  SliceJob changed = job;
  changed.box_Xsize = 1.5;
  test::WriteFileText(path, good);
  TilePlan read;
  EXPECT_NE(ReadTilePlan(path, changed, read).find("was made for another job"), std::string::npos);
  EXPECT_NE(ReadTilePlan(path + ".none", job, read).find("cannot read the tile plan"), std::string::npos);
}

TEST(TilePlan, AStartTimeTheRunWouldMoveDifferentlyPerProfileIsRefused) {
  const SliceJob job = ThreeProfileJob();  // windows 30, 30 and 40 ns
  struct {
    double start_time;
    std::vector<double> windows;
    const char* refusal;  // "" for none
  } const cases[] = {
      {0, {30, 30, 40}, ""},
      {-30.9, {30, 30, 40}, ""},  // truncated to 30: within every window
      {-35, {30, 30, 40}, "start_time -35 ns lies beyond the 30 ns window of C:\\D\\FILE1.DZT"},
      {50, {30, 40, 30}, "beyond the 30 ns window of C:\\D\\FILE1.DZT"},
      {-500, {50, 50, 50}, ""},  // every profile moves it to the same time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start_time);
    SliceJob started = job;
    started.start_time = c.start_time;
    std::vector<ProfileExtent> extents = ThreeProfiles();
    for (std::size_t p = 0; p < extents.size(); ++p) extents[p].window_ns = c.windows[p];
    const std::string refusal = CheckStartTime(started, extents, job.data_infilenames);
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

}  // namespace
}  // namespace karvel

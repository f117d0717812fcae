// Slice sets as the slice run writes them read back for viewing: every
// direction, sets moved to another folder, and broken sets refused.
#include "core/viewer/slice_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/slice/output/slice_outputs.h"
#include "core/viewer/map_axes.h"
#include "support/small_slice_job.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

class SliceSetTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(drives_.Drive() / "out"); }
  void Write(int direction) {
    SliceRun run = test::SmallSliceRun(direction);
    ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
    ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  }
  test::TempDrives drives_;
};

struct DirectionCase {
  int direction;
  size_t slices;
  int columns, rows;
  const char* axis;
  const char* across;
  const char* along;
  // Slice 2, the cell at column 1 and row 1 of its grid: value, across and along coordinates.
  double value, atAcross, atAlong;
  double from, to;  // slice 2's extent
};

class SliceSetDirections : public SliceSetTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliceSetDirections, ReadsTheGridCoordinatesAndWindowsOfEverySlice) {
  const DirectionCase& c = GetParam();
  Write(c.direction);
  SliceSet set;
  ASSERT_EQ(ReadSliceSet("c:\\out\\GRID.INF", set), kSliceSetRead);
  EXPECT_EQ(set.direction, c.direction);
  ASSERT_EQ(set.slices.size(), c.slices);
  EXPECT_STREQ(set.AxisName(), c.axis);
  EXPECT_STREQ(set.AcrossName(), c.across);
  EXPECT_STREQ(set.AlongName(), c.along);
  const SliceGrid& second = set.slices[1];
  EXPECT_EQ(second.columns, c.columns);
  EXPECT_EQ(second.rows, c.rows);
  EXPECT_DOUBLE_EQ(second.At(1, 1), c.value);
  EXPECT_DOUBLE_EQ(second.across[1], c.atAcross);
  EXPECT_DOUBLE_EQ(second.along[1], c.atAlong);
  EXPECT_DOUBLE_EQ(set.from[1], c.from);
  EXPECT_DOUBLE_EQ(set.to[1], c.to);
  EXPECT_DOUBLE_EQ(set.low, 1);
  EXPECT_DOUBLE_EQ(set.high, 1 + 8 * 2 + 4 + 3);
}

INSTANTIATE_TEST_SUITE_P(
    All, SliceSetDirections,
    ::testing::Values(
        // Layer 2: column 1, row 1 holds 1 + 8 + 4 + 1.
        DirectionCase{2, 4, 3, 2, "Z", "X", "Y", 14, 1, 1, 2, 6},
        // Column 2 (x = 1): rows along Y, layers along Z; y = 1, z = 4 holds 1 + 8 + 4 + 1.
        DirectionCase{0, 3, 2, 4, "X", "Y", "Z", 14, 1, 4, 0.75, 1.25},
        // Row 2 (y = 1): x = 1, z = 4 holds 14.
        DirectionCase{1, 2, 3, 4, "Y", "X", "Z", 14, 1, 4, 0.25, 1.75}));

TEST_F(SliceSetTest, SetMovedToAnotherFolderIsFoundBesideItsInfFile) {
  Write(2);
  const auto moved = drives_.Drive() / "copy";
  std::filesystem::rename(drives_.Drive() / "out", moved);
  SliceSet set;
  ASSERT_EQ(ReadSliceSet((moved / "GRID.INF").string(), set), kSliceSetRead);
  EXPECT_EQ(set.slices.size(), 4u);
  EXPECT_EQ(SliceWindowLabel(set, 0), "0\u20134 ns");
}

// Only the last component of the INF's template counts: an INF file copied
// alone elsewhere does not read the slices its run wrote in another folder.
TEST_F(SliceSetTest, SlicesAreLookedForOnlyBesideTheInfFile) {
  Write(2);
  std::filesystem::create_directories(drives_.Drive() / "other");
  std::filesystem::copy_file(drives_.Drive() / "out" / "grid.INF", drives_.Drive() / "other" / "grid.INF");
  SliceSet set;
  std::string reason;
  EXPECT_EQ(ReadSliceSet("c:\\other\\grid.INF", set, &reason), kSliceSetNoSlice);
  EXPECT_EQ(reason, "GRID01.TXT is missing");
  EXPECT_TRUE(set.slices.empty());
}

TEST_F(SliceSetTest, BrokenSetsAreRefusedAndLeaveTheSetUntouched) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& out)> breakIt;
    SliceSetStatus status;
  };
  const Case cases[] = {
      {"no INF file", [](const auto& out) { std::filesystem::remove(out / "grid.INF"); }, kSliceSetNoInf},
      {"not an INF file", [](const auto& out) { test::WriteFileText(out / "grid.INF", "hello\n"); }, kSliceSetNotInf},
      {"a slice missing", [](const auto& out) { std::filesystem::remove(out / "GRID03.TXT"); }, kSliceSetNoSlice},
      {"a slice cut short", [](const auto& out) { test::WriteFileText(out / "GRID02.TXT", "\n 0 0 1\n 1 0 2\n 0 1\n"); },
       kSliceSetBadSlice},
      {"a slice of text", [](const auto& out) { test::WriteFileText(out / "GRID02.TXT", "\n 0 0 1\n abc\n"); },
       kSliceSetBadSlice},
      {"slices of two sizes", [](const auto& out) { test::WriteFileText(out / "GRID04.TXT", "\n 0 0 1\n 1 0 2\n"); },
       kSliceSetMixedGrids},
  };
  for (const Case& c : cases) {
    Write(2);
    c.breakIt(drives_.Drive() / "out");
    SliceSet set;
    set.direction = 1;
    EXPECT_EQ(ReadSliceSet("c:\\out\\grid.INF", set), c.status) << c.name;
    EXPECT_EQ(set.direction, 1) << c.name;
    EXPECT_TRUE(set.slices.empty()) << c.name;
    EXPECT_STRNE(ReadSliceSetMessage(c.status), "") << c.name;
  }
}

// The slice files are read side by side; the first file at fault in slice
// order is the one named, however the reads finish.
TEST_F(SliceSetTest, TheFirstBrokenSliceIsNamed) {
  Write(2);
  const std::filesystem::path out = drives_.Drive() / "out";
  test::WriteFileText(out / "GRID02.TXT", "\n 0 0 1\n abc\n");
  std::filesystem::remove(out / "GRID03.TXT");
  test::WriteFileText(out / "GRID04.TXT", "\n 0 0 1\n 1 0 2\n");
  SliceSet set;
  std::string reason;
  EXPECT_EQ(ReadSliceSet("c:\\out\\grid.INF", set, &reason), kSliceSetBadSlice);
  EXPECT_EQ(reason, "GRID02.TXT line 3 is not \"coordinate coordinate value\"");
  EXPECT_TRUE(set.slices.empty());
}

}  // namespace
}  // namespace karvel

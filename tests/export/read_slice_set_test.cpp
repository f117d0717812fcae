/*
 * Runs ReadSliceSet on slice sets written by a fixture, each an INF file beside numbered slice
 * text files. One table gives the geometry expected for each slicing direction; the other spoils a
 * good set in one way per row and gives the start of the expected reason. Both rest on the
 * fixture's volume of 3 columns, 2 rows and 4 levels with one empty cell, so a change there must
 * be carried into the numbers and search strings here.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/viewer/slice_set.h"
#include "export/slice_set_fixture.h"

namespace karvel {
namespace {

using test::CellNumber;
using test::ReadFileText;
using test::SliceSetFixture;
using test::WriteFileText;

struct DirectionCase {
  int slice_dir;
  int nx, ny, slices;
  double origin_x, origin_y, cell_x, cell_y;
  double first_from, first_to;  // slice 1's window
  // Volume cell (c, r, k) of slice s, plane cell (x, y).
  void (*cell)(int s, int x, int y, int& c, int& r, int& k);
};

// The same volume cut three ways, so nx * ny * slices is 24 in each row. In direction 0 a slice is
// one column, with rows across and levels along: slice 1, x 0, y 2 maps to volume cell (1, 0, 2),
// the empty one.
const DirectionCase kDirections[] = {
    {2, 3, 2, 4, 0, 0, 1, 1, 0, 4, [](int s, int x, int y, int& c, int& r, int& k) { c = x, r = y, k = s; }},
    {0, 2, 4, 3, 0, 2, 1, 2, -0.25, 0.25, [](int s, int x, int y, int& c, int& r, int& k) { c = s, r = x, k = y; }},
    {1, 3, 4, 2, 0, 2, 1, 2, -0.75, 0.75, [](int s, int x, int y, int& c, int& r, int& k) { c = x, r = s, k = y; }},
};

TEST(ReadSliceSet, EachDirectionGivesItsPlaneWindowsValuesAndEmptyCell) {
  for (const DirectionCase& d : kDirections) {
    SCOPED_TRACE("slice_dir " + std::to_string(d.slice_dir));
    SliceSetFixture fixture(d.slice_dir);
    SliceSet set;
    std::string failure;
    ASSERT_EQ(ReadSliceSet(SliceSetFixture::kInf, set, &failure), kSliceSetRead) << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(set.name, "GRID");
    EXPECT_EQ(set.direction, d.slice_dir);
    EXPECT_EQ(set.Columns(), d.nx);
    EXPECT_EQ(set.Rows(), d.ny);
    // Fatal, unlike the checks around it, because the windows and slices are indexed by this count
    // below.
    ASSERT_EQ(set.SliceCount(), d.slices);
    EXPECT_DOUBLE_EQ(set.originAcross, d.origin_x);
    EXPECT_DOUBLE_EQ(set.originAlong, d.origin_y);
    EXPECT_DOUBLE_EQ(set.cellAcross, d.cell_x);
    EXPECT_DOUBLE_EQ(set.cellAlong, d.cell_y);
    EXPECT_DOUBLE_EQ(set.from[0], d.first_from);
    EXPECT_DOUBLE_EQ(set.to[0], d.first_to);
    int empty = 0;
    for (int s = 0; s < d.slices; ++s) {
      for (int y = 0; y < d.ny; ++y) {
        for (int x = 0; x < d.nx; ++x) {
          int c = 0, r = 0, k = 0;
          d.cell(s, x, y, c, r, k);
          const SliceGrid& grid = set.slices[static_cast<std::size_t>(s)];
          EXPECT_EQ(grid.At(x, y), CellNumber(c, r, k)) << s << " " << x << " " << y;
          // The fixture's empty cell, counted from zero; the INF file lists it from one, as 2 1 3.
          EXPECT_EQ(grid.Empty(x, y), c == 1 && r == 0 && k == 2) << s << " " << x << " " << y;
          empty += grid.Empty(x, y);
        }
      }
    }
    // Shows that the direction's mapping did reach the empty cell, and only once.
    EXPECT_EQ(empty, 1);
  }
}

TEST(ReadSliceSet, SlicesAreFoundBesideTheInfWhereverTheRunWroteThem) {
  SliceSetFixture fixture;
  // With the whole output folder renamed, the set can be read only if the slices are looked for
  // next to the INF path passed in.
  std::filesystem::rename(fixture.Out(), fixture.drives.Drive() / "moved");
  SliceSet set;
  EXPECT_EQ(ReadSliceSet((fixture.drives.Drive() / "moved" / "grid.INF").string(), set), kSliceSetRead);
  EXPECT_EQ(set.SliceCount(), 4);
}

// A slice set spoilt in one way, and the start of what the reader says.
struct DamageCase {
  const char* what;
  void (*damage)(const SliceSetFixture& fixture);
  const char* message;
};

// Changes the first match only. A missing search string fails the test instead of leaving the set
// quietly undamaged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void EditFile(const std::filesystem::path& path, const std::string& from, const std::string& to) {
  WriteFileText(path, Replace(ReadFileText(path), from, to));
}

// Search strings must match the fixture's text exactly, spaces and CRLF included.
const DamageCase kDamages[] = {
    {"no INF file", [](const SliceSetFixture& f) { std::filesystem::remove(f.Out() / "grid.INF"); },
     "cannot read the INF file"},
    {"a slice file missing", [](const SliceSetFixture& f) { std::filesystem::remove(f.Out() / "GRID03.TXT"); },
     "GRID03.TXT is missing"},
    {"a cell line lost",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "GRID02.TXT", "      2.0000      1.0000 22\r\n", ""); },
     "GRID02.TXT holds 5 cells where the INF file gives 6"},
    {"a cell too many", [](const SliceSetFixture& f) { EditFile(f.Out() / "GRID04.TXT", "\r\n", "\r\n 3 3 3\r\n"); },
     "GRID04.TXT holds more cells where the INF file gives 6"},
    {"a line that is no cell",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "GRID01.TXT", " 13\r\n", " 13 x\r\n"); },
     "GRID01.TXT line 6 is not \"coordinate coordinate value\""},
    {"cells that make no grid",
     [](const SliceSetFixture& f) {
       // Six cells, as the INF file gives, so the count agrees; but each has its own second
       // coordinate, which cannot form 2 rows of 3.
       WriteFileText(f.Out() / "GRID02.TXT", "\r\n 0 0 1\r\n 1 1 2\r\n 2 2 3\r\n 0 3 4\r\n 1 4 5\r\n 2 5 6\r\n");
     },
     "GRID02.TXT is not a grid of 3 by 2 cells"},
    {"counts that disagree with the slices",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "grid.INF", "X_columns =      3", "X_columns =      4"); },
     "GRID01.TXT holds 6 cells where the INF file gives 8"},
    {"no transforming parameters",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "grid.INF", "cell_Xsize", "cell size"); },
     "the INF file lacks the transforming parameters"},
    {"no direction", [](const SliceSetFixture& f) { EditFile(f.Out() / "grid.INF", "Slices are", "Slices were"); },
     "the INF file does not say which way the slices run"},
    {"a window missing",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "grid.INF", "    4      6.0000     10.0000\r\n", ""); },
     "the INF file lists fewer slice windows than its 4 slices"},
    {"an empty cell outside the volume",
     [](const SliceSetFixture& f) {
       // Row 9 of a volume with 2 rows.
       EditFile(f.Out() / "grid.INF", "       2         1         3", "       2         9         3");
     },
     "the INF file lists an empty cell outside the volume"},
    {"an empty-cell list cut short",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "grid.INF", "1 volume cells", "2 volume cells"); },
     "the INF file lists fewer empty cells than the 2 it announces"},
};

TEST(ReadSliceSet, AMissingOrInconsistentSliceSetIsRefusedWithItsReason) {
  for (const DamageCase& d : kDamages) {
    SCOPED_TRACE(d.what);
    // A new set for each case, since the damage changes files on disk.
    SliceSetFixture fixture;
    d.damage(fixture);
    SliceSet set;
    std::string failure;
    EXPECT_NE(ReadSliceSet(SliceSetFixture::kInf, set, &failure), kSliceSetRead);
    // Matches at position 0 only, so the reason may go on after the expected start.
    EXPECT_EQ(failure.rfind(d.message, 0), 0u) << failure;
    // A refused set leaves no slices behind, even when the damage is in the last file, GRID04.TXT.
    EXPECT_TRUE(set.slices.empty());
  }
}

}  // namespace
}  // namespace karvel

/*
 * Checks ReadSliceStack against slice sets that the fixture writes into a temporary drive c. One
 * test maps plane cells back to volume cells for three slice directions, one reads a set from a
 * renamed folder, and one damages a fresh set per row before reading it. The reader returns its
 * failure as text, so an empty string stands for success. The fixture has to outlive the read, as
 * it owns the drive behind kInf.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/export/slice_stack.h"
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
  SliceWindow first_window;
  // Volume cell (c, r, k) of slice s, plane cell (x, y).
  void (*cell)(int s, int x, int y, int& c, int& r, int& k);
};

// The same volume of 3 columns, 2 rows and 4 layers cut three ways, 24 cells each time. In the
// vertical directions plane y is the layer, so origin_y and cell_y are times: the first layer's
// window 0 to 4 is centred on 2, and the layers lie 2 apart.
const DirectionCase kDirections[] = {
    {2, 3, 2, 4, 0, 0, 1, 1, {0, 4}, [](int s, int x, int y, int& c, int& r, int& k) { c = x, r = y, k = s; }},
    {0, 2, 4, 3, 0, 2, 1, 2, {-0.25, 0.25}, [](int s, int x, int y, int& c, int& r, int& k) { c = s, r = x, k = y; }},
    {1, 3, 4, 2, 0, 2, 1, 2, {-0.75, 0.75}, [](int s, int x, int y, int& c, int& r, int& k) { c = x, r = s, k = y; }},
};

TEST(ReadSliceStack, EachDirectionGivesItsPlaneWindowsValuesAndEmptyCell) {
  for (const DirectionCase& d : kDirections) {
    SCOPED_TRACE("slice_dir " + std::to_string(d.slice_dir));
    SliceSetFixture fixture(d.slice_dir);
    SliceStack set;
    ASSERT_EQ(ReadSliceStack(SliceSetFixture::kInf, set), "");
    EXPECT_EQ(set.name, "GRID");
    EXPECT_EQ(set.slice_dir, d.slice_dir);
    EXPECT_EQ(set.nx, d.nx);
    EXPECT_EQ(set.ny, d.ny);
    // A wrong count ends the test here, because the indexing below relies on it.
    ASSERT_EQ(set.SliceCount(), d.slices);
    EXPECT_DOUBLE_EQ(set.origin_x, d.origin_x);
    EXPECT_DOUBLE_EQ(set.origin_y, d.origin_y);
    EXPECT_DOUBLE_EQ(set.cell_x, d.cell_x);
    EXPECT_DOUBLE_EQ(set.cell_y, d.cell_y);
    EXPECT_DOUBLE_EQ(set.windows[0].from, d.first_window.from);
    EXPECT_DOUBLE_EQ(set.windows[0].to, d.first_window.to);
    int empty = 0;
    for (int s = 0; s < d.slices; ++s) {
      for (int y = 0; y < d.ny; ++y) {
        for (int x = 0; x < d.nx; ++x) {
          int c = 0, r = 0, k = 0;
          d.cell(s, x, y, c, r, k);
          // The number is expected in the empty cell too: emptiness is carried by the flag, not by
          // a special value.
          EXPECT_EQ(set.values[set.Index(s, x, y)], CellNumber(c, r, k)) << s << " " << x << " " << y;
          // Volume cell (1, 0, 2) is the empty one in each direction; for slice_dir 0 it turns up
          // at s 1, x 0, y 2, and for slice_dir 1 at s 0, x 1, y 2.
          EXPECT_EQ(set.empty[set.Index(s, x, y)], c == 1 && r == 0 && k == 2 ? 1 : 0) << s << " " << x << " " << y;
          empty += set.empty[set.Index(s, x, y)];
        }
      }
    }
    EXPECT_EQ(empty, 1);
  }
}

TEST(ReadSliceStack, SlicesAreFoundBesideTheInfWhereverTheRunWroteThem) {
  SliceSetFixture fixture;
  // After the rename c:\out is gone, so slice files looked up there would not be found.
  std::filesystem::rename(fixture.Out(), fixture.drives.Drive() / "moved");
  SliceStack set;
  EXPECT_EQ(ReadSliceStack((fixture.drives.Drive() / "moved" / "grid.INF").string(), set), "");
  EXPECT_EQ(set.SliceCount(), 4);
}

// A slice set spoilt in one way, and the start of what the reader says.
struct DamageCase {
  const char* what;
  void (*damage)(const SliceSetFixture& fixture);
  const char* message;
};

// Changes the first match only. A missing `from` records a test failure and returns the text as it
// was, so a changed file layout shows up as such and not just as a damage that had no effect.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void EditFile(const std::filesystem::path& path, const std::string& from, const std::string& to) {
  WriteFileText(path, Replace(ReadFileText(path), from, to));
}

// An intact slice file holds 3 x 2 = 6 cells. Raising X_columns to 4 makes the INF file promise 4
// x 2 = 8, which the first slice file already contradicts.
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
       // The list counts from 1, so "2 1 3" is cell (1, 0, 2); row 9 lies beyond the 2 rows.
       EditFile(f.Out() / "grid.INF", "       2         1         3", "       2         9         3");
     },
     "the INF file lists an empty cell outside the volume"},
    {"an empty-cell list cut short",
     [](const SliceSetFixture& f) { EditFile(f.Out() / "grid.INF", "1 volume cells", "2 volume cells"); },
     "the INF file lists fewer empty cells than the 2 it announces"},
};

TEST(ReadSliceStack, AMissingOrInconsistentSliceSetIsRefusedWithItsReason) {
  for (const DamageCase& d : kDamages) {
    SCOPED_TRACE(d.what);
    SliceSetFixture fixture;
    d.damage(fixture);
    SliceStack set;
    const std::string failure = ReadSliceStack(SliceSetFixture::kInf, set);
    // rfind with position 0 matches at the start only, so this is a prefix test and the message
    // may go on after it.
    EXPECT_EQ(failure.rfind(d.message, 0), 0u) << failure;
  }
}

}  // namespace
}  // namespace karvel

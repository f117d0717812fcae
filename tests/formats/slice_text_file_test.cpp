/*
 * Checks that slice text files come back from the reader as the writer lays them out, and that
 * both sides refuse what they cannot handle. The reader tests write literal text to a temporary
 * file and look at the result and the grid it fills. The writer tests build a small volume and
 * write its slices along each axis, so that a change of cell order or checksum on one side alone
 * shows up.
 */
#include "core/formats/sliceset/slice_text_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

class SliceTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("karvel_slice_text_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces the one GRID01.TXT on each call, so a path returned earlier then leads to the new
  // text.
  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "GRID01.TXT";
    // Binary mode keeps the line ends as given, which the byte counts rely on. The temporary
    // stream closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  fs::path dir_;
};

// A line as the slice writer prints it: two coordinates and a value.
std::string Line(double a, double b, const std::string& value) {
  return StringPrintf(kSliceTextCoordinate, a) + StringPrintf(kSliceTextCoordinate, b) + value + "\r\n";
}

TEST_F(SliceTextFileTest, ReadsBackTheLinesTheWriterFormatsPrint) {
  // Coordinates at the width's ends and both value formats, whole values as
  // vertical slices along Y have them.
  const std::string text = "\r\n" + Line(-99999.1234, 0, StringPrintf(kSliceTextWholeValue, 8191)) +
                           Line(1234567.5, 0, StringPrintf(kSliceTextRealValue, 0.125)) +
                           Line(-99999.1234, 2.5, StringPrintf(kSliceTextRealValue, 8191.875)) +
                           Line(1234567.5, 2.5, StringPrintf(kSliceTextWholeValue, 0));
  SliceGrid grid;
  const SliceTextRead read = ReadSliceTextFile(Write(text), true, 4, grid);
  ASSERT_TRUE(read.full);
  // The blank first line counts as bytes but not as a cell.
  EXPECT_EQ(read.bytes, text.size());
  EXPECT_EQ(read.cells, 4u);
  EXPECT_EQ(grid.columns, 2);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.across, (std::vector<double>{-99999.1234, 1234567.5}));
  EXPECT_EQ(grid.along, (std::vector<double>{0, 2.5}));
  // Real values keep six significant digits: the largest, 65535 / 8, reads
  // back as 8191.88.
  EXPECT_EQ(grid.values, (std::vector<double>{8191, 0.125, 8191.88, 0}));
  EXPECT_EQ(grid.low, 0);
  EXPECT_EQ(grid.high, 8191.88);
  EXPECT_EQ(grid.empty, (std::vector<uint8_t>(4, 0)));
}

TEST_F(SliceTextFileTest, TakesFiniteDecimalNumbersOnly) {
  struct Case {
    const char* line;
    bool read;
  } const cases[] = {
      {"1 2 3", true},
      {"\t1.5e1  -2   +3.25 \t", true},
      {"1 2 inf", false},
      {"1 2 nan", false},
      {"1 2 1e999", false},
      {"1 2", false},
      {"1 2 3 4", false},
      {"1 2 3x", false},
  };
  for (const Case& c : cases) {
    SliceGrid grid;
    const SliceTextRead read = ReadSliceTextFile(Write(std::string("\n") + c.line + "\n"), true, 1, grid);
    EXPECT_EQ(read.full, c.read) << c.line;
    EXPECT_EQ(read.badLine, c.read ? 0u : 2u) << c.line;
  }
}

// Every spelling strtod takes reads as strtod reads it.
TEST_F(SliceTextFileTest, CellNumbersReadAsStrtodReadsThem) {
  const char* const lines[] = {
      "0.1 0.2 0.30000000000000004",        "-.5 .25 1.5e+1", "0x10 -0X1p1 +2.5", "1e-400 4.9e-324 -0",
      "123456789012345678901234567890 1 2", "\t7\t8\t9\r",
  };
  for (const char* line : lines) {
    double expected[3];
    char* at = const_cast<char*>(line);
    // strtod moves the pointer behind the number it took, so three turns read the three fields.
    for (double& value : expected) value = std::strtod(at, &at);
    SliceGrid grid;
    ASSERT_TRUE(ReadSliceTextFile(Write(std::string(line) + "\n"), true, 1, grid).full) << line;
    EXPECT_EQ(grid.across[0], expected[0]) << line;
    EXPECT_EQ(grid.along[0], expected[1]) << line;
    EXPECT_EQ(grid.values[0], expected[2]) << line;
    // 0 and -0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(grid.values[0]), std::signbit(expected[2])) << line;
  }
}

TEST_F(SliceTextFileTest, StopsOneCellPastTheLimitAndLeavesARaggedGridUnread) {
  SliceGrid grid;
  grid.columns = 7;
  const std::string path = Write("0 0 1\n1 0 2\n0 1 3\n1 1 4\n");
  // The third cell is counted and ends the reading, so a count above the limit of 2 tells that the
  // file holds more.
  EXPECT_EQ(ReadSliceTextFile(path, true, 2, grid).cells, 3u);
  EXPECT_EQ(grid.columns, 7) << "the grid stays as it was";

  // Row 0 has two cells and row 1 only one: the file opens, but no grid is made of it.
  const SliceTextRead ragged = ReadSliceTextFile(Write("0 0 1\n1 0 2\n0 1 3\n"), true, 10, grid);
  EXPECT_TRUE(ragged.opened);
  EXPECT_FALSE(ragged.full);
  EXPECT_EQ(grid.columns, 7);

  EXPECT_FALSE(ReadSliceTextFile((dir_ / "NONE01.TXT").string(), true, 10, grid).opened);
}

TEST_F(SliceTextFileTest, VerticalSlicesVaryTheirSecondCoordinateFastest) {
  SliceGrid grid;
  // The false flag makes the second coordinate the column: three lines share the 5, which gives 3
  // columns and 2 rows.
  ASSERT_TRUE(ReadSliceTextFile(Write("5 0 1\n5 1 2\n5 2 3\n6 0 4\n6 1 5\n6 2 6\n"), false, 6, grid).full);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.along, (std::vector<double>{5, 6}));
  EXPECT_EQ(grid.At(2, 1), 6);
}

// A volume of 2 columns, 3 rows and 2 layers whose cell (c, r, k) holds
// 8 * (100c + 10r + k), so each value read back names its cell.
struct SmallVolume {
  std::vector<std::uint16_t> values;
  SliceTextVolume volume;
  explicit SmallVolume(int direction) {
    // The layer runs fastest, so cell (c, r, k) lies at (3c + r) * 2 + k: cell (1, 2, 1) is the
    // last, at 11, and holds 8 * 121 = 968, which reads back as 121.
    for (int c = 0; c < 2; ++c)
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 2; ++k) values.push_back(static_cast<std::uint16_t>(8 * (100 * c + 10 * r + k)));
    // The volume only views the vector, so it is set after the last push_back, which could move
    // the storage.
    volume = {direction, {2, 3, 2}, {10, 20, 4}, {0.5, 0.25, 2}, values};
  }
};

TEST_F(SliceTextFileTest, EachSliceReadsBackAsTheWriterLaidItOut) {
  // Per slice axis: the slice's columns and rows, how its cell (column, row)
  // of slice s is named, and its first coordinates.
  struct Case {
    int direction;
    int slices, columns, rows;
    // For direction 0, slice 1, column 2, row 1 this gives 100 + 20 + 1 = 121.
    int (*cell)(int s, int column, int row);
    double firstAcross, firstAlong;
  } const cases[] = {
      {0, 2, 3, 2, [](int s, int y, int z) { return 100 * s + 10 * y + z; }, 20, 4},
      {1, 3, 2, 2, [](int s, int x, int z) { return 100 * x + 10 * s + z; }, 10, 4},
      {2, 2, 2, 3, [](int s, int x, int y) { return 100 * x + 10 * y + s; }, 10, 20},
  };
  for (const Case& c : cases) {
    SmallVolume small(c.direction);
    SliceTextWriter writer(small.volume);
    ASSERT_EQ(writer.SliceCount(), c.slices) << c.direction;
    for (int s = 0; s < c.slices; ++s) {
      const fs::path path = dir_ / "GRID01.TXT";
      SliceFileRecord record;
      std::FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      ASSERT_TRUE(writer.Write(file, s, record));
      ASSERT_EQ(std::fclose(file), 0);
      SliceGrid grid;
      // Only direction 2 has the first coordinate varying fastest.
      const SliceTextRead read = ReadSliceTextFile(path.string(), c.direction == 2, 100, grid);
      ASSERT_TRUE(read.full) << c.direction << " slice " << s;
      EXPECT_EQ(record.bytes, read.bytes);
      EXPECT_EQ(record.crc, read.crc);
      ASSERT_EQ(grid.columns, c.columns);
      ASSERT_EQ(grid.rows, c.rows);
      EXPECT_EQ(grid.across.front(), c.firstAcross);
      EXPECT_EQ(grid.along.front(), c.firstAlong);
      for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column)
          EXPECT_EQ(grid.At(column, row), c.cell(s, column, row)) << c.direction << " slice " << s;
    }
  }
}

TEST_F(SliceTextFileTest, WriterRefusesASliceItDoesNotHold) {
  SmallVolume small(2);
  // 11 values are left where 2 * 3 * 2 = 12 are needed.
  small.volume.values = std::span(small.values).first(small.values.size() - 1);
  SliceTextWriter shortVolume(small.volume);
  // Directions run from 0 to 2; with 3 there are no slices, so even slice 0 is refused.
  SmallVolume none(3);
  SliceTextWriter noDirection(none.volume);
  EXPECT_EQ(noDirection.SliceCount(), 0);
  SmallVolume whole(2);
  SliceTextWriter writer(whole.volume);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  SliceFileRecord record;
  EXPECT_FALSE(shortVolume.Write(file, 0, record));
  EXPECT_FALSE(noDirection.Write(file, 0, record));
  EXPECT_FALSE(writer.Write(file, 2, record));
  EXPECT_FALSE(writer.Write(file, -1, record));
  // All four calls share the file, so one position check covers them.
  EXPECT_EQ(std::ftell(file), 0) << "nothing written";
  EXPECT_EQ(record.bytes, 0u);
  std::fclose(file);
}

}  // namespace
}  // namespace karvel

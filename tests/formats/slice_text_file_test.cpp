#include "core/formats/sliceset/slice_text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
    dir_ = fs::temp_directory_path() / ("karvel_slice_text_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "GRID01.TXT";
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

TEST_F(SliceTextFileTest, StopsOneCellPastTheLimitAndLeavesARaggedGridUnread) {
  SliceGrid grid;
  grid.columns = 7;
  const std::string path = Write("0 0 1\n1 0 2\n0 1 3\n1 1 4\n");
  EXPECT_EQ(ReadSliceTextFile(path, true, 2, grid).cells, 3u);
  EXPECT_EQ(grid.columns, 7) << "the grid stays as it was";

  const SliceTextRead ragged = ReadSliceTextFile(Write("0 0 1\n1 0 2\n0 1 3\n"), true, 10, grid);
  EXPECT_TRUE(ragged.opened);
  EXPECT_FALSE(ragged.full);
  EXPECT_EQ(grid.columns, 7);

  EXPECT_FALSE(ReadSliceTextFile((dir_ / "NONE01.TXT").string(), true, 10, grid).opened);
}

TEST_F(SliceTextFileTest, VerticalSlicesVaryTheirSecondCoordinateFastest) {
  SliceGrid grid;
  ASSERT_TRUE(ReadSliceTextFile(Write("5 0 1\n5 1 2\n5 2 3\n6 0 4\n6 1 5\n6 2 6\n"), false, 6, grid).full);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.along, (std::vector<double>{5, 6}));
  EXPECT_EQ(grid.At(2, 1), 6);
}

}  // namespace
}  // namespace karvel

/*
 * Writes elevation files of trace and height pairs, reads them back, and checks how the reader
 * answers malformed, empty and absent ones. The file tests share a temporary folder that the
 * fixture makes before each test and removes after it. The naming test works on strings alone and
 * needs no folder.
 */
#include "core/elevation/elevation_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace karvel {
namespace {

namespace fs = std::filesystem;

class ElevationFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("karvel_elevation_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "FILE1.ELV";
    // Binary mode lets the "\r\n" cases reach the reader unchanged. The unnamed stream closes at
    // the end of this statement, so the text is on disk before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  fs::path dir_;
};

TEST_F(ElevationFileTest, ReadsWhatIsWrittenWithItsDecimals) {
  const std::string name = (dir_ / "FILE1.ELV").string();
  std::FILE* out = std::fopen(name.c_str(), "w");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(WriteElevationLines(out, {{0, 100.2}, {40, -3.4567}, {80, 1234.0}}));
  // Closing flushes the buffered lines; the reader opens the file by name and could otherwise find
  // it empty.
  std::fclose(out);
  const ElevationFileRead read = ReadElevationFile(name);
  ASSERT_EQ(read.outcome, ElevationFileStatus::kRead);
  const std::vector<ElevationMark>& marks = read.marks;
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[1].trace, 40);
  // Heights keep three decimals in the file, so -3.4567 comes back as -3.457.
  EXPECT_DOUBLE_EQ(marks[1].z, -3.457);
  EXPECT_DOUBLE_EQ(marks[2].z, 1234.0);
}

TEST_F(ElevationFileTest, RefusesFilesThatAreNotElevationsPerMark) {
  // Bad lines count from 1 with blank lines included, and 0 means there is none.
  const struct {
    const char* text;
    ElevationFileStatus status;
    int badLine;
  } cases[] = {
      {"0 100.5\r\n\r\n40 101\r\n", ElevationFileStatus::kRead, 0},
      {"", ElevationFileStatus::kEmpty, 0},
      {"\n\n", ElevationFileStatus::kEmpty, 0},
      {"0 100\n40\n", ElevationFileStatus::kBadLine, 2},
      {"0 100 7\n", ElevationFileStatus::kBadLine, 1},
      {"-1 100\n", ElevationFileStatus::kBadLine, 1},
      {"2.5 100\n", ElevationFileStatus::kBadLine, 1},
      {"0 nan\n", ElevationFileStatus::kBadLine, 1},
      {"0,100\n", ElevationFileStatus::kBadLine, 1},
  };
  for (const auto& c : cases) {
    const ElevationFileRead read = ReadElevationFile(Write(c.text));
    EXPECT_EQ(read.outcome, c.status) << c.text;
    EXPECT_EQ(read.badLine, c.badLine) << c.text;
    // A bad line discards the marks before it: "0 100\n40\n" returns none, though its first line
    // is good.
    EXPECT_EQ(read.marks.empty(), c.status != ElevationFileStatus::kRead) << c.text;
  }
  EXPECT_EQ(ReadElevationFile((dir_ / "NONE.ELV").string()).outcome, ElevationFileStatus::kNotOpened);
}

// The second name has no extension, and its last dot belongs to the folder: cutting there would
// give "/data/v1.ELV".
TEST(ElevationFileName, ReplacesTheExtensionOfTheFileNotOfItsFolder) {
  EXPECT_EQ(ElevationFileName("C:\\survey\\FILE3.XYZ"), "C:\\survey\\FILE3.ELV");
  EXPECT_EQ(ElevationFileName("/data/v1.2/FILE3"), "/data/v1.2/FILE3.ELV");
}

}  // namespace
}  // namespace karvel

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
    dir_ = fs::temp_directory_path() / ("karvel_elevation_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& text) {
    const fs::path path = dir_ / "FILE1.ELV";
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
  std::fclose(out);
  std::vector<ElevationMark> marks;
  int badLine = 0;
  ASSERT_EQ(ReadElevationFile(name, marks, badLine), kElevationFileRead);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[1].trace, 40);
  EXPECT_DOUBLE_EQ(marks[1].z, -3.457);
  EXPECT_DOUBLE_EQ(marks[2].z, 1234.0);
}

TEST_F(ElevationFileTest, RefusesFilesThatAreNotElevationsPerMark) {
  const struct {
    const char* text;
    ElevationFileStatus status;
    int badLine;
  } cases[] = {
      {"0 100.5\r\n\r\n40 101\r\n", kElevationFileRead, 0},
      {"", kElevationFileEmpty, 0},
      {"\n\n", kElevationFileEmpty, 0},
      {"0 100\n40\n", kElevationFileBadLine, 2},
      {"0 100 7\n", kElevationFileBadLine, 1},
      {"-1 100\n", kElevationFileBadLine, 1},
      {"2.5 100\n", kElevationFileBadLine, 1},
      {"0 nan\n", kElevationFileBadLine, 1},
      {"0,100\n", kElevationFileBadLine, 1},
  };
  for (const auto& c : cases) {
    std::vector<ElevationMark> marks;
    int badLine = -1;
    EXPECT_EQ(ReadElevationFile(Write(c.text), marks, badLine), c.status) << c.text;
    EXPECT_EQ(badLine, c.badLine) << c.text;
    EXPECT_EQ(marks.empty(), c.status != kElevationFileRead) << c.text;
  }
  std::vector<ElevationMark> marks;
  int badLine = 0;
  EXPECT_EQ(ReadElevationFile((dir_ / "NONE.ELV").string(), marks, badLine), kElevationFileNotOpened);
}

TEST(ElevationFileName, ReplacesTheExtensionOfTheFileNotOfItsFolder) {
  EXPECT_EQ(ElevationFileName("C:\\survey\\FILE3.XYZ"), "C:\\survey\\FILE3.ELV");
  EXPECT_EQ(ElevationFileName("/data/v1.2/FILE3"), "/data/v1.2/FILE3.ELV");
}

}  // namespace
}  // namespace karvel

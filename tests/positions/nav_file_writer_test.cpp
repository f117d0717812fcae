/*
 * Exercises WriteNavFiles, which writes a profile's mark and coordinate files, and an elevation
 * file when there are heights to keep, in a scratch folder. An empty return string means success,
 * any other is the message for the user. Each test starts with an old mark file in place, so a
 * refused write can be shown to leave it alone; a folder standing where a file should go forces
 * the refusal.
 */
#include "core/positions/nav_file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace karvel {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NavFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path, which is why it is emptied before use.
    dir_ = fs::temp_directory_path() / ("karvel_nav_writer_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "FILE01.MRK") << "old marks";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::vector<PositionFix> points_{{.trace = 0, .x = 0, .y = 0, .z = 0}, {.trace = 40, .x = 2, .y = 0, .z = 0}};
};

TEST_F(NavFileWriterTest, WritesBothFiles) {
  EXPECT_EQ(WriteNavFiles((dir_ / "FILE01.MRK").string(), (dir_ / "FILE01.XYZ").string(), points_), "");
  // The number of points comes first, then one trace number per line.
  EXPECT_EQ(Read(dir_ / "FILE01.MRK"), "2\n0\n40\n");
  EXPECT_TRUE(fs::exists(dir_ / "FILE01.XYZ"));
}

TEST_F(NavFileWriterTest, CoordinateFileThatCannotBeWrittenLeavesTheOldMarkFile) {
  // A folder where the coordinate file should go: the pair is not written,
  // and the mark file of the previous run still matches its coordinates.
  fs::create_directory(dir_ / "FILE01.XYZ");
  const std::string xyz = (dir_ / "FILE01.XYZ").string();
  EXPECT_EQ(WriteNavFiles((dir_ / "FILE01.MRK").string(), xyz, points_), "Unable to create file " + xyz + ".");
  EXPECT_EQ(Read(dir_ / "FILE01.MRK"), "old marks");
  // The two entries are the old FILE01.MRK and the folder FILE01.XYZ.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST_F(NavFileWriterTest, AnElevationFileThatCannotBeWrittenLeavesTheOldNavigationFiles) {
  // Elevations to keep, and a folder where their file should go.
  points_[1].z = 100.25;
  fs::create_directory(dir_ / "FILE01.ELV");
  const std::string elv = (dir_ / "FILE01.ELV").string();
  EXPECT_EQ(WriteNavFiles((dir_ / "FILE01.MRK").string(), (dir_ / "FILE01.XYZ").string(), points_),
            "Unable to create file " + elv + ".");
  EXPECT_EQ(Read(dir_ / "FILE01.MRK"), "old marks");
  EXPECT_FALSE(fs::exists(dir_ / "FILE01.XYZ"));
  // Once the folder is gone the same call succeeds, so the refusal left nothing behind that blocks
  // a second try.
  fs::remove(dir_ / "FILE01.ELV");
  EXPECT_EQ(WriteNavFiles((dir_ / "FILE01.MRK").string(), (dir_ / "FILE01.XYZ").string(), points_), "");
  EXPECT_EQ(Read(dir_ / "FILE01.ELV"), "0 0.000\n40 100.250\n");
}

}  // namespace
}  // namespace karvel

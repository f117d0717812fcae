// Profile tracks from a survey's navigation files, and the profile and trace
// nearest to a point of the map.
#include "core/profileview/profile_lines.h"

#include <gtest/gtest.h>

#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::WriteFileText;

class ProfileLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto data = drives_.Drive() / "data";
    // Two lines north along x = 0 and x = 1, marks every 2 m; the second
    // walked unevenly (10 traces, then 30).
    for (const char* name : {"FILE1.DZT", "file2.dzt", "FILE3.DZT", "FILE4.DZT", "NOTES.DZT"}) WriteFileText(data / name, "");
    WriteFileText(data / "FILE1.MRK", "3\n0\n20\n40\n");
    WriteFileText(data / "FILE1.XYZ", "3\n0 0 0\n0 2 0\n0 4 0\n");
    WriteFileText(data / "file2.mrk", "3\n5\n15\n45\n");
    WriteFileText(data / "file2.xyz", "3\n1 0 0\n1 2 0\n1 4 0\n");
    // Profile 3 has marks but no positions; profile 4's files disagree.
    WriteFileText(data / "FILE3.MRK", "2\n0\n9\n");
    WriteFileText(data / "FILE4.MRK", "2\n0\n9\n");
    WriteFileText(data / "FILE4.XYZ", "3\n0 0 0\n0 1 0\n0 2 0\n");
  }
  test::TempDrives drives_;
};

TEST_F(ProfileLinesTest, ReadsTheProfilesWhoseNavigationFilesAgree) {
  const std::vector<ProfileLine> tracks = ReadProfileLines("c:\\data");
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].profile, "c:\\data\\FILE1.DZT");
  EXPECT_EQ(tracks[1].profile, "c:\\data\\file2.dzt");
  EXPECT_EQ(tracks[1].traces, (std::vector<int>{5, 15, 45}));
  EXPECT_EQ(tracks[1].x, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(tracks[1].y, (std::vector<double>{0, 2, 4}));
  EXPECT_TRUE(ReadProfileLines("c:\\nowhere").empty());
}

struct NearestCase {
  double x, y;
  int track, trace;
  double distance;
};

TEST_F(ProfileLinesTest, FindsTheNearestProfileAndTheTraceThere) {
  const std::vector<ProfileLine> tracks = ReadProfileLines("c:\\data");
  const NearestCase cases[] = {
      {0.2, 1, 0, 10, 0.2},   // halfway between profile 1's first marks
      {0.9, 3, 1, 30, 0.1},   // halfway up profile 2's slow stretch
      {1.5, 2, 1, 15, 0.5},   // beside profile 2's middle mark
      {0, -3, 0, 0, 3},       // beyond the start: the first trace
      {1, 9, 1, 45, 5},       // beyond the end: the last
  };
  for (const NearestCase& c : cases) {
    const NearestTrace nearest = FindNearestTrace(tracks, c.x, c.y);
    EXPECT_EQ(nearest.track, c.track) << c.x << ", " << c.y;
    EXPECT_EQ(nearest.trace, c.trace) << c.x << ", " << c.y;
    EXPECT_NEAR(nearest.distance, c.distance, 1e-12) << c.x << ", " << c.y;
  }
  EXPECT_EQ(FindNearestTrace({}, 0, 0).track, -1);
}

}  // namespace
}  // namespace karvel

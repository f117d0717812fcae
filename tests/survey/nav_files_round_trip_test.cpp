// The navigation files written here are read back by the slice engine's
// readers: what the writers produce is what the slice run accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/nav/nav_file_readers.h"
#include "core/survey/make_wheel_files.h"
#include "core/survey/make_xyz_files.h"
#include "core/survey/mark_file_runs.h"
#include "support/dzt_mark_fixtures.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::TempDrives;

constexpr const char* kFolder = "C:\\GPR_working\\";

class NavFilesRoundTripTest : public ::testing::Test {
 protected:
  NavFilesRoundTripTest() {
    drives.MakeDir("drives/c/GPR_working");
    survey.dataDirectory = kFolder;
    survey.firstFileNumber = 1;
    survey.lastFileNumber = 2;
    survey.regionCount = 1;
  }
  std::filesystem::path Path(int n, const char* extension) const {
    return drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + extension);
  }
  static std::string Name(int n, const char* extension) {
    return std::string(kFolder) + "FILE" + std::to_string(n) + extension;
  }

  TempDrives drives;
  FakeUi ui;
  SurveyParameters survey;
};

TEST_F(NavFilesRoundTripTest, SearchedListingsBecomeMarkFilesTheSliceReaderAccepts) {
  // These counts must agree with the fixtures below: files 1 and 2 make two profiles, and each
  // carries three marks. Trace 1 in file 2 sits right after 0, which the listing parser refuses.
  survey.profilesPerRegion[0] = 2;
  survey.marksPerRegion[0] = 3;
  test::WriteDztFixture(Path(1, ".DZT"), test::MarkedDzt(16, 50, {4, 20, 44}));
  test::WriteDztFixture(Path(2, ".DZT"), test::MarkedDzt(32, 50, {1, 2, 49}));
  // The order matters, since the second call converts the listings that the first one leaves in
  // the folder.
  ASSERT_EQ(MakeMedtFiles(survey, ui, [](long long) {}), MarkRunStatus::kComplete);
  ASSERT_EQ(MakeMrkFiles(survey, ui, [](long long) {}), MarkRunStatus::kComplete);

  const std::pair<int, std::vector<int32_t>> expected[] = {{1, {4, 20, 44}}, {2, {1, 2, 49}}};
  for (const auto& [n, traces] : expected) {
    // Declared inside the loop so that values read from file 1 cannot pass for those of file 2.
    int32_t count = 0;
    std::vector<int32_t> read;
    ASSERT_EQ(GetMrkData(Name(n, ".MRK"), count, read), 0) << n;
    EXPECT_EQ(count, 3) << n;
    EXPECT_EQ(read, traces) << n;
  }
}

TEST_F(NavFilesRoundTripTest, CoordinateFilesReadBackWithEveryPoint) {
  RegionGrid grid;
  grid.regionCount = 1;
  grid.regionStart[0] = 998;
  grid.regionEnd[0] = 1001;
  grid.profilesPerRegion[0] = 2;
  // The range 998 to 1001 in steps of 1.5 has 3 / 1.5 = 2 intervals, and with both ends included
  // that makes 3 points.
  ASSERT_EQ(MakeXyzFiles({0, 1.5f, -150, false}, grid, survey, ui), MakeXyzFilesStatus::kComplete);
  int32_t count = 0;
  std::vector<TickXyz> points;
  ASSERT_EQ(GetXyzData(Name(2, ".XYZ"), count, points), 0);
  ASSERT_EQ(count, 3);
  const double along[] = {998, 999.5, 1001};
  for (int j = 0; j < 3; ++j) {
    EXPECT_DOUBLE_EQ(points[j].x, along[j]) << j;
    EXPECT_DOUBLE_EQ(points[j].y, -150) << j;
    EXPECT_DOUBLE_EQ(points[j].z, 0) << j;
  }
}

TEST_F(NavFilesRoundTripTest, SurveyWheelFilesReadBackAsThreeMarks) {
  drives.MakeDir("drives/c/GPR_Input");
  test::DztFixture fixture;
  fixture.samples = 8;
  fixture.scans = 301;
  test::WriteDztFixture(Path(1, ".DZT"), fixture);
  RegionGrid grid;
  grid.regionCount = 1;
  grid.regionStart[0] = 2;
  grid.regionEnd[0] = 12;
  grid.profilesPerRegion[0] = 1;
  ASSERT_EQ(MakeWheelFiles({1, 0.5f}, grid, survey, ui), MakeWheelFilesStatus::kComplete);

  int32_t marks = 0;
  std::vector<int32_t> traces;
  ASSERT_EQ(GetMrkData(Name(1, ".MRK"), marks, traces), 0);
  // Three marks cover the profile: trace 1, the middle trace 151, and 300, the last of 301 scans
  // when counting from 0. The coordinates below pair with them as 2, (2 + 12) / 2 = 7 and 12, this
  // time along y.
  EXPECT_EQ(traces, (std::vector<int32_t>{1, 151, 300}));
  int32_t count = 0;
  std::vector<TickXyz> points;
  ASSERT_EQ(GetXyzData(Name(1, ".XYZ"), count, points), 0);
  ASSERT_EQ(count, 3);
  EXPECT_DOUBLE_EQ(points[0].y, 2);
  EXPECT_DOUBLE_EQ(points[1].y, 7);
  EXPECT_DOUBLE_EQ(points[2].y, 12);
}

}  // namespace
}  // namespace karvel

// MALA .cor position files: their rows read as geographic fixes, and a MALA
// line placed by them through the projection as the other GPS tracks are.
#include "core/positions/cor_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/positions/nav_from_positions.h"
#include "core/formats/nav/nav_file_readers.h"
#include "support/mala_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

TEST(CorTrack, ReadsEveryRowAsAFixOfItsTraceFromZero) {
  const Track track = ParseCorTrack(test::CorText({{1, 59.25, 18.5, 12.25}, {5, -33.5, -70.75, 500}}));
  EXPECT_TRUE(track.geographic);
  EXPECT_EQ(track.skipped, 0);
  ASSERT_EQ(track.fixes.size(), 2u);
  EXPECT_EQ(track.fixes[0].trace, 0);
  EXPECT_DOUBLE_EQ(track.fixes[0].x, 18.5);
  EXPECT_DOUBLE_EQ(track.fixes[0].y, 59.25);
  EXPECT_DOUBLE_EQ(track.fixes[0].z, 12.25);
  // South and west are negative.
  EXPECT_EQ(track.fixes[1].trace, 4);
  EXPECT_DOUBLE_EQ(track.fixes[1].x, -70.75);
  EXPECT_DOUBLE_EQ(track.fixes[1].y, -33.5);
  // Blank-separated rows read the same.
  const Track blanks = ParseCorTrack("3 2026-06-01 10:00:03 59.25 N 18.5 E 12.25 M 2\n");
  ASSERT_EQ(blanks.fixes.size(), 1u);
  EXPECT_EQ(blanks.fixes[0].trace, 2);
}

TEST(CorTrack, SkipsAndCountsRowsWithoutAUsableFix) {
  const std::string good = "2\t2026-06-01\t10:00:02\t59.25\tN\t18.5\tE\t12.0\tM\t1";
  const std::vector<std::string> bad = {
      "1\t2026-06-01\t10:00:01\t59.25\tN\t18.5\tE\t12.0\tM\t0",   // quality 0: no fix
      "1\t2026-06-01\t10:00:01\t59.25\tX\t18.5\tE\t12.0\tM\t1",   // no hemisphere
      "1\t2026-06-01\t10:00:01\t95.0\tN\t18.5\tE\t12.0\tM\t1",    // beyond the pole
      "1\t2026-06-01\t10:00:01\t59.25\tN\t18.5\tE\t12.0\tM",      // a field short
      "0\t2026-06-01\t10:00:01\t59.25\tN\t18.5\tE\t12.0\tM\t1",   // traces count from 1
      "x\t2026-06-01\t10:00:01\t59.25\tN\t18.5\tE\t12.0\tM\t1",
      "1\t2026-06-01\t10:00:01\t59,25\tN\t18.5\tE\t12.0\tM\t1",
  };
  std::string text;
  for (const std::string& row : bad) text += row + "\r\n";
  const Track track = ParseCorTrack(text + good + "\r\n\r\n");
  EXPECT_EQ(track.skipped, static_cast<int>(bad.size()));
  ASSERT_EQ(track.fixes.size(), 1u);
  EXPECT_EQ(track.fixes[0].trace, 1);
}

TEST(CorTrack, PositionsBeyondTheLinesTracesAreNamed) {
  const Track track = ParseCorTrack(test::CorText({{1, 59, 18, 0}, {12, 59, 18, 0}, {13, 59, 18, 0}}));
  EXPECT_EQ(CheckCorTraces(track, 13, "c:\\L.cor"), "");
  EXPECT_EQ(CheckCorTraces(track, 12, "c:\\L.cor"),
            "c:\\L.cor: a position is given for trace 13, but the line holds 12 traces.");
}

TEST(CorTrack, PlacesALineThroughTheProjection) {
  test::TempDrives drives;
  // 41 fixes due north, 0.00001 degrees of latitude (about 1.11 m) apart.
  std::vector<test::CorFix> fixes;
  for (int k = 0; k <= 40; ++k) fixes.push_back({1 + 5 * k, 59.0 + 1e-5 * k, 18.0, 20.0});
  test::WriteFileText(drives.Drive('c') / "GPR_Data" / "FILE1.COR", test::CorText(fixes));
  NavFromPositionsRequest request;
  request.format = TrackFormat::kCor;
  request.dataDirectory = "C:\\GPR_Data\\";
  const NavFromPositionsReport report = MakeNavFromPositions(request);
  ASSERT_TRUE(report.complete()) << ::testing::PrintToString(report.lines);
  EXPECT_NE(report.coordinateSystem.find("UTM zone 34N"), std::string::npos) << report.coordinateSystem;

  int32_t count = 0, records = 0;
  std::vector<int32_t> marks;
  std::vector<TickXyz> points;
  ASSERT_EQ(GetMrkData("C:\\GPR_Data\\FILE1.MRK", count, marks), 0);
  ASSERT_EQ(GetXyzData("C:\\GPR_Data\\FILE1.XYZ", records, points), 0);
  ASSERT_EQ(marks.size(), fixes.size());
  EXPECT_EQ(marks.front(), 0);
  EXPECT_EQ(marks.back(), 200);
  // 40 steps of 1e-5 degrees of latitude at 59 N, 1.11395 m each on the
  // ellipsoid, times the UTM scale 0.99996 three degrees off the zone's meridian.
  const double length = std::hypot(points.back().x - points.front().x, points.back().y - points.front().y);
  EXPECT_NEAR(length, 40 * 1.11395 * 0.99996, 0.01);
}

}  // namespace
}  // namespace karvel

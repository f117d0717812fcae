// Navigation files made from measured tracks, read back by the slice
// engine's readers: every control trace lies at its measured position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/positions/nav_from_positions.h"
#include "core/positions/projection.h"
#include "core/formats/nav/nav_file_readers.h"
#include "support/real_data.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::TempDrives;

constexpr const char* kFolder = "C:\\GPR_Data\\";

class NavFromPositionsTest : public ::testing::Test {
 protected:
  // The place on disk of a file that the requests and readers call by its drive C name under
  // kFolder.
  fs::path Path(const std::string& name) const { return drives.Drive() / "GPR_Data" / name; }
  NavFromPositionsRequest Request(TrackFormat format, long long first, long long last) const {
    NavFromPositionsRequest request;
    request.format = format;
    request.dataDirectory = kFolder;
    request.firstFile = first;
    request.lastFile = last;
    return request;
  }
  // Marks and coordinates of profile n as the slice engine reads them.
  void ReadBack(int n, std::vector<int32_t>& marks, std::vector<TickXyz>& points) const {
    // Both readers return 0 on success. A failed ASSERT in here ends only this helper, not the
    // calling test, which then goes on with whatever the vectors hold.
    int32_t count = 0, records = 0;
    const std::string stem = std::string(kFolder) + "FILE" + std::to_string(n);
    ASSERT_EQ(GetMrkData(stem + ".MRK", count, marks), 0);
    ASSERT_EQ(GetXyzData(stem + ".XYZ", records, points), 0);
    ASSERT_EQ(count, records);
    for (size_t k = 1; k < marks.size(); ++k) EXPECT_GT(marks[k], marks[k - 1]) << "marks must rise strictly";
  }

  TempDrives drives;
};

TEST_F(NavFromPositionsTest, CsvTracksPlaceEveryControlTraceAtItsMeasuredPosition) {
  // Two bent lines on a grid turned 30 degrees, measured in map metres.
  const double a = 30 * std::acos(-1.0) / 180, east0 = 401000, north0 = 5301000;
  struct Measured {
    int trace;
    double x, y;
  };
  std::vector<std::vector<Measured>> lines(2);
  for (int line = 0; line < 2; ++line) {
    std::string csv = "trace,easting,northing,elevation\n";
    for (int k = 0; k <= 40; ++k) {
      const double along = 0.25 * k + 1.25 * line, across = 0.5 * line + 0.1 * std::sin(k / 13.0);
      // Turns the grid position counterclockwise by a and moves it to the origin: 1 m along and 0
      // across lands 0.866 m east and 0.5 m north of it. The making of the navigation files has to
      // undo exactly this.
      const double east = east0 + along * std::cos(a) - across * std::sin(a);
      const double north = north0 + along * std::sin(a) + across * std::cos(a);
      char row[96];
      // Traces run 7, 12, 17 up to 207, so they neither start at 0 nor equal the row number. Four
      // decimals round by at most 0.00005 m, well inside the 0.001 m tolerance used below.
      std::snprintf(row, sizeof row, "%d,%.4f,%.4f,%.2f\n", 7 + 5 * k, east, north, 100.0 + 0.01 * k);
      csv += row;
      lines[line].push_back({7 + 5 * k, along, across});
    }
    test::WriteFileText(Path("FILE" + std::to_string(line + 1) + ".csv"), csv);
  }
  NavFromPositionsRequest request = Request(TrackFormat::kCsv, 1, 2);
  // The grid's angle counts clockwise as positive, so the 30 degrees built into the tracks above
  // are given with a minus sign.
  request.grid = SurveyGrid{east0, north0, -30};  // turned counterclockwise
  const NavFromPositionsReport report = MakeNavFromPositions(request);
  ASSERT_TRUE(report.complete()) << ::testing::PrintToString(report.lines);

  for (int line = 0; line < 2; ++line) {
    std::vector<int32_t> marks;
    std::vector<TickXyz> points;
    ReadBack(line + 1, marks, points);
    ASSERT_EQ(marks.size(), 41u);  // fixes 0.25 m apart: none thinned
    for (size_t k = 0; k < marks.size(); ++k) {
      const Measured& measured = lines[line][k];
      EXPECT_EQ(marks[k], measured.trace);
      EXPECT_NEAR(points[k].x, measured.x, 0.001) << "line " << line << " point " << k;
      EXPECT_NEAR(points[k].y, measured.y, 0.001) << "line " << line << " point " << k;
    }
  }
  const std::string grid = test::ReadFileText(Path("GRID.txt"));
  EXPECT_NE(grid.find("coordinate_system as given in the position files\n"), std::string::npos) << grid;
  EXPECT_NE(grid.find("rotation_degrees -30.000000000\n"), std::string::npos) << grid;
}

TEST_F(NavFromPositionsTest, DzgTracksAreProjectedIntoTheUtmZoneOfTheFirstFix) {
  // Fixes 1 m apart heading north-east, one every 10 scans.
  std::string dzg;
  const Projection utm(32610);
  for (int k = 0; k < 6; ++k) {
    const double latitude = 48.349 + k * 0.000006, longitude = -121.046 + k * 0.000009;
    // GGA sentences run degrees and minutes together, so the whole degrees are taken off and the
    // rest becomes minutes: 48.349 gives 20.94 and is printed as 4820.94000000. The longitude
    // loses its sign because the letter W carries it. Padding to 11 characters keeps two digits
    // before the point, so 2.76 minutes become 02.76000000 and the degrees stay three digits wide.
    const double latMinutes = (latitude - 48) * 60, lonMinutes = (-longitude - 121) * 60;
    char body[128];
    std::snprintf(body, sizeof body, "$GPGGA,000000,48%011.8f,N,121%011.8f,W,1,07,1.4,%.3f,M,,M,,", latMinutes,
                  lonMinutes, 100.0 + k);
    unsigned sum = 0;
    // The NMEA checksum is the exclusive or of the characters between the dollar sign and the
    // star. Starting at body + 1 skips the first, and the star is only added in the line below.
    for (const char* c = body + 1; *c; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[192];
    std::snprintf(line, sizeof line, "$GSSIS,%d,-1\r\n%s*%02X\r\n\r\n", 10 * k, body, sum);
    dzg += line;
  }
  // The lower-case name also checks that the track of profile 5 is found whatever the case of its
  // name.
  test::WriteFileText(Path("file5.dzg"), dzg);
  // The profile's data file has 45 scans: the fix at scan 50 lies beyond it.
  test::DztFixture dzt;
  dzt.scans = 45;
  test::WriteDztFixture(Path("FILE5.DZT"), dzt);

  NavFromPositionsRequest request = Request(TrackFormat::kDzg, 5, 5);
  const NavFromPositionsReport report = MakeNavFromPositions(request);
  ASSERT_TRUE(report.complete()) << ::testing::PrintToString(report.lines);
  // The request names no system, so the zone follows from the first fix: longitude -121.046 lies
  // between -126 and -120, which is zone 10, and north of the equator that is EPSG:32610.
  EXPECT_NE(report.coordinateSystem.find("EPSG:32610"), std::string::npos) << report.coordinateSystem;
  // 45 scans are traces 0 to 44, so of the fixes at 0, 10 and so on up to 50 only the last one
  // goes.
  EXPECT_NE(report.lines[0].find("1 fix(es) beyond the last trace (44) left out"), std::string::npos)
      << report.lines[0];

  std::vector<int32_t> marks;
  std::vector<TickXyz> points;
  ReadBack(5, marks, points);
  EXPECT_EQ(marks, (std::vector<int32_t>{0, 10, 20, 30, 40}));
  // In the fitted grid the line runs along X from 0 at Y 0.
  for (size_t k = 0; k < points.size(); ++k) {
    double east = 0, north = 0, east0 = 0, north0 = 0;
    ASSERT_TRUE(utm.Forward(-121.046 + k * 0.000009, 48.349 + k * 0.000006, east, north));
    ASSERT_TRUE(utm.Forward(-121.046, 48.349, east0, north0));
    // The track is straight, so X in the fitted grid is the plain distance from the first fix in
    // the projected plane.
    EXPECT_NEAR(points[k].x, std::hypot(east - east0, north - north0), 0.001) << k;
    EXPECT_NEAR(points[k].y, 0, 0.001) << k;
    // Heights are not touched by the projection or the grid, hence the exact comparison.
    EXPECT_EQ(points[k].z, 100 + static_cast<double>(k));
  }
}

TEST_F(NavFromPositionsTest, RefusesProfilesWithoutUsableTracksAndWritesTheOthers) {
  test::WriteFileText(Path("FILE1.CSV"), "0,0,0\n10,1,0\n20,2,0\n");
  test::WriteFileText(Path("FILE2.CSV"), "0,0,0.5\n");                // one fix
  // Both rows read, so this file gets past the count of usable fixes that stops FILE2 and is
  // refused by the later check for distinct traces.
  test::WriteFileText(Path("FILE4.CSV"), "0,0,1.5\n0,1,1.5\n");       // one trace twice
  // FILE3 was not created. The range still runs to its end, giving one profile written and three
  // refused, each with its own reason.
  const NavFromPositionsReport report = MakeNavFromPositions(Request(TrackFormat::kCsv, 1, 4));
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(report.refused, 3);
  EXPECT_FALSE(report.complete());
  std::string all;
  for (const std::string& line : report.lines) all += line + "\n";
  for (const char* expected : {"FILE2: refused. The position file C:\\GPR_Data\\FILE2.CSV holds 1 usable",
                               "FILE3: refused. Unable to read the position file C:\\GPR_Data\\FILE3.CSV",
                               "FILE4: refused, C:\\GPR_Data\\FILE4.CSV: fewer than two fixes at distinct traces"}) {
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  }
  EXPECT_TRUE(fs::exists(Path("FILE1.MRK")));
  EXPECT_FALSE(fs::exists(Path("FILE2.MRK")));
  EXPECT_FALSE(fs::exists(Path("FILE4.XYZ")));
}

TEST_F(NavFromPositionsTest, RefusesPositionsTooFarFromTheGridOrigin) {
  // Map eastings and northings with the origin left at 0, 0.
  test::WriteFileText(Path("FILE1.CSV"), "0,431250.0,5376500.0\n10,431251.0,5376500.0\n");
  // X and Y lie close to the origin here; the elevation of 1e300 alone is enough to refuse the
  // profile.
  test::WriteFileText(Path("FILE2.CSV"), "0,1,1,0\n10,2,1,1e300\n");
  NavFromPositionsRequest request = Request(TrackFormat::kCsv, 1, 2);
  // Setting the grid, even to zeros, keeps one from being fitted to the track. The northing of
  // 5376500 m is then measured from 0 and exceeds the limit of 100000 m.
  request.grid = SurveyGrid{0, 0, 0};
  const NavFromPositionsReport report = MakeNavFromPositions(request);
  EXPECT_EQ(report.refused, 2);
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_NE(report.lines[0].find("more than 100000 m from the grid's origin"), std::string::npos) << report.lines[0];
  EXPECT_FALSE(fs::exists(Path("FILE1.XYZ")));
  EXPECT_FALSE(fs::exists(Path("FILE2.XYZ")));
}

TEST_F(NavFromPositionsTest, RefusesABadRangeAndAnUnknownSystem) {
  // A first file after the last is an empty range: nothing is written.
  EXPECT_EQ(MakeNavFromPositions(Request(TrackFormat::kCsv, 5, 4)).written, 0);
  test::WriteFileText(Path("FILE1.GPS"), "Trace #1 at position 0\n$GPGGA,1,4820.9,N,12102.7,W,1,07,1.4,2.0,M,,M,,\n"
                                         "Trace #2 at position 1\n$GPGGA,1,4821.9,N,12102.7,W,1,07,1.4,2.0,M,,M,,\n");
  NavFromPositionsRequest request = Request(TrackFormat::kGps, 1, 1);
  // EPSG:4326 is latitude and longitude in degrees, so it offers no plane in metres to lay a grid
  // on.
  request.epsg = 4326;
  const NavFromPositionsReport report = MakeNavFromPositions(request);
  EXPECT_EQ(report.refused, 1);
  EXPECT_NE(::testing::PrintToString(report.lines).find("EPSG:4326 is not a projected"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("FILE1.MRK")));
}

TEST_F(NavFromPositionsTest, TheRealTracksGiveFilesOrAClearMessage) {
  KARVEL_REQUIRE_REALDATA("pulseekko_track.GPS");
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZG");
  // copy_file does not create missing folders, so the data folder has to exist first.
  fs::create_directories(Path(""));
  fs::copy_file(test::RealDataFolder() / "pulseekko_track.GPS", Path("FILE1.GPS"));
  fs::copy_file(test::RealDataFolder() / "gssi_sir4000.DZG", Path("FILE2.DZG"));

  const NavFromPositionsReport gps = MakeNavFromPositions(Request(TrackFormat::kGps, 1, 1));
  ASSERT_TRUE(gps.complete()) << ::testing::PrintToString(gps.lines);
  std::vector<int32_t> marks;
  std::vector<TickXyz> points;
  ReadBack(1, marks, points);
  // Fixes lying close together may be thinned out, so the number of marks is left open, but the
  // first and the last fix must survive.
  EXPECT_GE(marks.size(), 2u);
  EXPECT_EQ(marks.front(), 0);
  EXPECT_EQ(marks.back(), 2770);

  const NavFromPositionsReport dzg = MakeNavFromPositions(Request(TrackFormat::kDzg, 2, 2));
  EXPECT_EQ(dzg.written, 0);
  ASSERT_FALSE(dzg.lines.empty());
  EXPECT_NE(dzg.lines[0].find("FILE2.DZG holds 0 usable position fix(es)"), std::string::npos) << dzg.lines[0];
}

}  // namespace
}  // namespace karvel

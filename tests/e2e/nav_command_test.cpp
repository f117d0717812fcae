// karvel-cli nav and demo --positions: navigation files from measured
// tracks, on the demo survey walked on staggered, bent lines and on the
// real field files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/real_data.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;

test::ProgramRun Cli(const std::vector<std::string>& args) { return test::RunProgram(test::KarvelCliPath(), args); }

// For every row of a slice file, the X of the wall's western edge: the first
// cell between 9.5 and 15 m whose value reaches half the row's greatest
// value there.
std::vector<double> WallEdges(const std::string& slice) {
  // The map sorts the rows by Y, so the edges come out from south to north and LargestStep
  // compares rows that are neighbours on the ground. Within a row the cells keep the order of the
  // file, so "first" means western only when the file lists X in rising order.
  std::map<double, std::vector<std::pair<double, double>>> rows;
  std::istringstream lines(slice);
  double x = 0, y = 0, value = 0;
  // Reading stops at the first text that is not a number. The text of an absent file therefore
  // gives no rows and an empty result, not an error.
  while (lines >> x >> y >> value) {
    if (x >= 9.5 && x <= 15) rows[y].push_back({x, value});
  }
  std::vector<double> edges;
  for (const auto& [row, cells] : rows) {
    // Starting at 0 means that a row with only negative values has no cell that reaches the
    // threshold and adds no edge. The result can thus be shorter than the number of rows.
    double top = 0;
    for (const auto& cell : cells) top = std::max(top, cell.second);
    for (const auto& cell : cells) {
      // With values 10, 45 and 80 the threshold is 40, so the edge is the X of the 45. Using half
      // of each row's own peak keeps the edge independent of how strong the echo is in that row.
      if (cell.second >= top / 2) {
        edges.push_back(cell.first);
        break;
      }
    }
  }
  return edges;
}

// Fewer than two edges give 0, which would pass any upper limit. Callers must check the number of
// edges first.
double LargestStep(const std::vector<double>& edges) {
  double largest = 0;
  for (size_t k = 1; k < edges.size(); ++k) largest = std::max(largest, std::fabs(edges[k] - edges[k - 1]));
  return largest;
}

TEST(PositionsDemo, TheWallIsStraightWithTheTracksAndStaggeredWithTheRegionGrid) {
  TempDrives temp;
  const ProgramRun demo = Cli({"demo", "--positions", (temp.Root() / "demo").string()});
  ASSERT_EQ(demo.status, 0) << demo.err << demo.out;
  const fs::path data = temp.Root() / "demo" / "drives" / "c" / "GPR_Data";
  // The wall's top (0.5 m deep at 0.1 m/ns) lies in the slice of 9 to 11 ns.
  constexpr double kCell = 0.25;
  // The wave travels down and back, so the wall's top echoes at 2 * 0.5 / 0.1 = 10 ns, the middle
  // of that slice.
  const std::vector<double> region = WallEdges(ReadFileText(data / "REGION06.TXT"));
  const std::vector<double> positions = WallEdges(ReadFileText(data / "POSITIONS06.TXT"));
  // The counts are asserted before the steps are measured, because an empty list would satisfy the
  // limit on positions without showing anything.
  ASSERT_EQ(positions.size(), 47u);
  ASSERT_EQ(region.size(), 47u);
  // Between neighbouring rows the edge may move by one cell when the tracks are used, but has to
  // jump by at least four cells (1.0 m) somewhere when the region grid is used. The wide gap
  // between the limits keeps the two results clearly apart.
  EXPECT_LE(LargestStep(positions), kCell) << ::testing::PrintToString(positions);
  EXPECT_GE(LargestStep(region), 1.0) << ::testing::PrintToString(region);

  // karvel-cli nav on the demo's tracks writes the files the demo sliced with.
  const std::string mrk = ReadFileText(data / "FILE7.MRK"), xyz = ReadFileText(data / "FILE7.XYZ");
  const std::string grid = ReadFileText(data / "GRID.txt");
  // The file is deleted after its text has been kept, so the match below can only come from a file
  // that nav wrote itself.
  fs::remove(data / "FILE7.MRK");
  const ProgramRun nav = Cli({"nav", "--from", "csv", data.string(), "1", "24"});
  ASSERT_EQ(nav.status, 0) << nav.err << nav.out;
  EXPECT_NE(nav.out.find("24 profile(s) written, 0 refused."), std::string::npos) << nav.out;
  EXPECT_EQ(ReadFileText(data / "FILE7.MRK"), mrk);
  EXPECT_EQ(ReadFileText(data / "FILE7.XYZ"), xyz);
  EXPECT_EQ(ReadFileText(data / "GRID.txt"), grid);
}

TEST(NavCommand, AGivenOriginAndRotationAreWrittenToTheGridFile) {
  TempDrives temp;
  const fs::path data = temp.MakeDir("data");
  // The input uses semicolons between fields and commas as decimal signs, and the file name is in
  // lower case. The results still appear as FILE3.
  test::WriteFileText(data / "file3.csv", "Trace;E;N\n0;100,0;200,0\n50;100,0;205,0\n");
  const ProgramRun run = Cli({"nav", "--from", "CSV", "--origin", "100,200", "--rotation", "-90", data.string(), "3", "3"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(ReadFileText(data / "FILE3.MRK"), "2\n0\n50\n");
  // The track runs 5 m north from the given origin. With a rotation of -90 degrees north becomes
  // grid X, so the points are 0 and 5 on X with Y at 0. Both files begin with the number of
  // entries, and the height is 0 because the input has no such column.
  EXPECT_EQ(ReadFileText(data / "FILE3.XYZ"), "2\n0.000   0.000   0         \n5.000   0.000   0         \n");
  // The text ends at "-90." so that the number of decimals printed for the rotation stays open.
  EXPECT_NE(ReadFileText(data / "GRID.txt").find("origin_east 100.0000\norigin_north 200.0000\nrotation_degrees -90."),
            std::string::npos);
}

TEST(NavCommand, RefusesArgumentsItCannotUse) {
  // Each row spoils one thing in a command line. An origin without a rotation is refused too,
  // while the test above passes both and succeeds.
  const std::vector<std::string> cases[] = {
      {"nav", "dir", "1", "2"},
      {"nav", "--from", "kml", "dir", "1", "2"},
      {"nav", "--from", "csv", "dir", "1"},
      {"nav", "--from", "csv", "--every", "0", "dir", "1", "2"},
      {"nav", "--from", "csv", "--epsg", "x", "dir", "1", "2"},
      {"nav", "--from", "csv", "--origin", "1", "dir", "1", "2"},
      {"nav", "--from", "csv", "--origin", "1,2", "dir", "1", "2"},
      {"nav", "--from", "csv", "--origin", "1,x", "--rotation", "0", "dir", "1", "2"},
      {"nav", "--from", "csv", "--zone", "10", "dir", "1", "2"},
      {"nav", "--from", "csv", "dir", "one", "2"},
      {"nav", "--from", "csv", "", "1", "2"},
  };
  for (const std::vector<std::string>& args : cases) {
    const ProgramRun run = Cli(args);
    // Status 2 means the arguments were refused. A run that starts but can't write a profile ends
    // with 1, as the last test of this file shows.
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: karvel-cli nav"), std::string::npos) << run.err;
  }
}

TEST(NavCommand, TheRealTracksGiveFilesTheSliceEngineAcceptsOrAClearMessage) {
  KARVEL_REQUIRE_REALDATA("pulseekko_track.GPS");
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZG");
  TempDrives temp;
  const fs::path data = temp.MakeDir("data");
  // The tracks are copied under numbered names because nav finds its input as FILE plus the
  // profile number. It also writes its results beside the input, so working on copies keeps the
  // real data folder unchanged.
  fs::copy_file(test::RealDataFolder() / "pulseekko_track.GPS", data / "FILE1.GPS");
  fs::copy_file(test::RealDataFolder() / "gssi_sir4000.DZG", data / "FILE2.DZG");

  const ProgramRun gps = Cli({"nav", "--from", "gps", data.string(), "1", "1"});
  ASSERT_EQ(gps.status, 0) << gps.err << gps.out;
  EXPECT_NE(gps.out.find("EPSG:32610"), std::string::npos) << gps.out;
  std::istringstream mrk(ReadFileText(data / "FILE1.MRK")), xyz(ReadFileText(data / "FILE1.XYZ"));
  int marks = 0, points = 0, previous = -1;
  mrk >> marks;
  xyz >> points;
  EXPECT_GE(marks, 2);
  EXPECT_EQ(points, marks);
  // previous takes over the trace only after the comparison, and it starts at -1 so that trace 0
  // is accepted. Equal or falling trace numbers fail. After the loop it holds the last trace of
  // the file, which the next line checks.
  for (int trace = 0; mrk >> trace; previous = trace) EXPECT_GT(trace, previous);
  EXPECT_EQ(previous, 2770);

  const ProgramRun dzg = Cli({"nav", "--from", "dzg", data.string(), "2", "2"});
  // A track without usable fixes makes the run fail with 1 and a reason in the output. No
  // FILE2.MRK may be left behind, since a later step could take it for a finished result.
  EXPECT_EQ(dzg.status, 1);
  EXPECT_NE(dzg.out.find("FILE2.DZG holds 0 usable position fix(es)"), std::string::npos) << dzg.out;
  EXPECT_FALSE(fs::exists(data / "FILE2.MRK"));
}

}  // namespace
}  // namespace karvel

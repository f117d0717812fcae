// karvel-cli nav keeping the positions' elevations with decimals, and
// karvel-cli slice with topography = yes: a survey whose ground rises across
// its lines over one flat reflector, sliced at constant elevation.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::ReadFileText;
using test::WriteFileText;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr int kLines = 4;
constexpr double kVelocity = 0.1;          // m/ns
constexpr double kReflector = 98.0;        // elevation of the flat reflector, m
constexpr double kNsPerSample = 0.5;
// Ground of line k (at Y = k): rising 0.4 m a line, never on a whole metre,
// so that the coordinate files' whole metres would place it wrongly.
double Ground(int k) { return 100.2 + 0.4 * k; }

// Four lines along X (0 to 10 m, a trace every 0.5 m), their positions
// measured with elevations and made into navigation files by karvel-cli nav.
class Topography : public ::testing::Test {
 protected:
  void SetUp() override {
    data = temp.MakeDir("drives/c/survey");
    for (int k = 0; k < kLines; ++k) {
      test::DztFixture dzt;
      dzt.samples = 201;
      dzt.range_ns = 100;
      dzt.scans = 21;
      const double echo = 2 * (Ground(k) - kReflector) / kVelocity;
      dzt.sample = [echo](int, int, int d) -> uint32_t {
        const double t = d * kNsPerSample - echo;
        return static_cast<uint32_t>(32768 + std::lround(12000 * std::exp(-t * t / 4)));
      };
      const std::string stem = "FILE" + std::to_string(k + 1);
      test::WriteDztFixture(data / (stem + ".DZT"), dzt);
      const std::string y = std::to_string(k), z = std::to_string(Ground(k));
      WriteFileText(data / (stem + ".CSV"), "Trace;E;N;Z\n0;0;" + y + ";" + z + "\n20;10;" + y + ";" + z + "\n");
    }
    const ProgramRun nav = Cli({"nav", "--from", "csv", "--origin", "0,0", "--rotation", "0", data.string(), "1", "4"});
    ASSERT_EQ(nav.status, 0) << nav.err << nav.out;
  }

  ProgramRun Cli(const std::vector<std::string>& args) const {
    return test::RunProgram(test::KarvelCliPath(), args, {}, {{"KARVEL_DRIVES", (temp.Root() / "drives").string()}});
  }
  ProgramRun Slice(const std::string& extra) const {
    const fs::path job = temp.Root() / "topo.job";
    WriteFileText(job,
                  "data_directory = C:\\survey\\\nout_name = TOPO\nfirst_file = 1\nlast_file = 4\n"
                  "background_text = FALSE\nenvelope_text = FALSE\nexpand_text = FALSE\namp_choice = 0\n"
                  "X_first = 0\nX_last = 10\nX_columns = 11\nbox_Xsize = 1\n"
                  "Y_first = 0\nY_last = 3\nY_rows = 4\nbox_Ysize = 0.5\n"
                  "Z_first = 0\nZ_last = 96\nZ_layers = 25\nbox_Zsize = 4\n" +
                      extra);
    return Cli({"slice", job.string()});
  }
  std::string SliceText(int k) const {
    return ReadFileText(data / ("TOPO" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".TXT"));
  }
  // For every line (row Y = 0..3), the slice (from 1) holding its strongest echo.
  std::vector<int> EchoSlices() const {
    std::vector<double> strongest(kLines, -1);
    std::vector<int> slices(kLines, 0);
    for (int k = 1; k <= 25; ++k) {
      std::map<int, double> rowSums;
      std::istringstream in(SliceText(k));
      for (double x, y, v; in >> x >> y >> v;) rowSums[static_cast<int>(std::lround(y))] += v;
      for (const auto& [row, sum] : rowSums) {
        if (row < 0 || row >= kLines || sum <= strongest[row]) continue;
        strongest[row] = sum;
        slices[row] = k;
      }
    }
    return slices;
  }

  test::TempDrives temp;
  fs::path data;
};

TEST_F(Topography, NavKeepsTheElevationsWithDecimalsBesideTheWholeMetresOfTheCoordinateFile) {
  EXPECT_EQ(ReadFileText(data / "FILE2.ELV"), "0 100.600\n20 100.600\n");
  EXPECT_EQ(ReadFileText(data / "FILE2.XYZ"), "2\n0.000   1.000   101       \n10.000  1.000   101       \n");
  EXPECT_EQ(ReadFileText(data / "FILE2.MRK"), "2\n0\n20\n");

  // Positions without elevations leave no elevation file, not even an old one.
  WriteFileText(data / "FILE2.CSV", "Trace;E;N\n0;0;1\n20;10;1\n");
  const ProgramRun flat = Cli({"nav", "--from", "csv", "--origin", "0,0", "--rotation", "0", data.string(), "2", "2"});
  ASSERT_EQ(flat.status, 0) << flat.err << flat.out;
  EXPECT_FALSE(fs::exists(data / "FILE2.ELV"));
  EXPECT_EQ(ReadFileText(data / "FILE2.XYZ"), "2\n0.000   1.000   0         \n10.000  1.000   0         \n");
}

TEST(ImportElevations, TheImportKeepsTheTablesElevationsBesideItsCoordinateFiles) {
  test::TempDrives temp;
  const fs::path field = temp.MakeDir("field"), work = temp.Root() / "work";
  test::DztFixture dzt;
  test::WriteDztFixture(field / "A.DZT", dzt);
  test::WriteDztFixture(field / "B.DZT", dzt);
  WriteFileText(field / "A.csv", "trace,x,y,elevation\n0,0,0,12.34\n9,1,0,12.5\n");
  WriteFileText(field / "B.csv", "trace,x,y\n0,0,1\n9,1,1\n");
  const ProgramRun run = test::RunProgram(test::KarvelCliPath(), {"import", field.string(), work.string()});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(ReadFileText(work / "FILE1.ELV"), "0 12.340\n9 12.500\n");
  EXPECT_EQ(ReadFileText(work / "FILE1.XYZ"), "2\n0.000   0.000   12        \n1.000   0.000   13        \n");
  EXPECT_FALSE(fs::exists(work / "FILE2.ELV"));
}

TEST_F(Topography, TheFlatReflectorFallsIntoOneSliceOnlyWithTopography) {
  // Under the rising ground the echo comes 8 ns later a line: four slices.
  const ProgramRun plain = Slice("velocity = 0.1\n");
  ASSERT_EQ(plain.status, 0) << plain.err << plain.out;
  EXPECT_EQ(EchoSlices(), (std::vector<int>{12, 14, 16, 18}));
  const std::string plainSlice = SliceText(14);
  EXPECT_FALSE(Contains(ReadFileText(data / "TOPO.INF"), "Topography"));

  // topography = no is the run without the key, byte for byte.
  ASSERT_EQ(Slice("velocity = 0.1\ntopography = no\n").status, 0);
  EXPECT_EQ(SliceText(14), plainSlice);

  // Each line brought down to the highest one (101.4 m): the echo of every
  // line at 68 ns, in slice 18.
  const ProgramRun levelled = Slice("velocity = 0.1\ntopography = yes\n");
  ASSERT_EQ(levelled.status, 0) << levelled.err << levelled.out;
  EXPECT_EQ(EchoSlices(), (std::vector<int>{18, 18, 18, 18}));
  EXPECT_TRUE(Contains(ReadFileText(data / "TOPO.INF"),
                       "\r\nTopography = yes: traces shifted by their depth below the datum elevation 101.400 m; "
                       "slices at constant elevation\r\n"))
      << ReadFileText(data / "TOPO.INF");
}

TEST_F(Topography, TheDatumIsTheHighestTraceWhereTheSplineRisesAboveEveryMark) {
  // Three marks on the last line: its ground splined between them rises
  // above every mark after the second.
  WriteFileText(data / "FILE4.MRK", "3\n0\n2\n20\n");
  WriteFileText(data / "FILE4.XYZ", "3\n0 3 101\n1 3 101\n10 3 101\n");
  WriteFileText(data / "FILE4.ELV", "0 101.0\n2 101.4\n20 101.4\n");
  const ProgramRun run = Slice("velocity = 0.1\ntopography = yes\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // The natural spline through (0, 101), (2, 101.4), (20, 101.4) is highest
  // at trace 10: 101.4 + 0.6222 m.
  EXPECT_TRUE(Contains(ReadFileText(data / "TOPO.INF"), "below the datum elevation 102.022 m;"))
      << ReadFileText(data / "TOPO.INF");
}

TEST_F(Topography, JobsThatCannotFollowTheGroundAreRefusedBeforeTheRun) {
  WriteFileText(data / "FILE4.ELV", "0 101.4\n20 high\n");
  fs::remove(data / "FILE3.ELV");
  const struct {
    std::string keys;
    std::string message;
  } cases[] = {
      {"topography = maybe\n", "line 21: topography must be yes or no, not \"maybe\""},
      {"topography = yes\n", "line 21: topography = yes needs a velocity, to turn elevations into times"},
      {"velocity = 0.1\ntopography = yes\n",
       "line 22: topography = yes needs an elevation file for every profile; "},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Slice(c.keys);
    EXPECT_EQ(run.status, 3) << c.keys << run.err;
    EXPECT_TRUE(Contains(run.err, c.message)) << c.keys << run.err;
    EXPECT_FALSE(fs::exists(data / "TOPO.INF")) << c.keys;
  }
  EXPECT_TRUE(Contains(Slice("velocity = 0.1\ntopography = yes\n").err, "FILE3.ELV cannot be opened"));
  WriteFileText(data / "FILE3.ELV", "0 101.0\n20 101.0\n");
  const ProgramRun damaged = Slice("velocity = 0.1\ntopography = yes\n");
  EXPECT_EQ(damaged.status, 3) << damaged.err;
  EXPECT_TRUE(Contains(damaged.err, "FILE4.ELV has a line that is not a trace number and an elevation in metres (line 2)"))
      << damaged.err;

  // An elevation file of other marks than the mark file's fails the run.
  WriteFileText(data / "FILE4.ELV", "0 101.4\n19 101.4\n");
  const ProgramRun otherMarks = Slice("velocity = 0.1\ntopography = yes\n");
  EXPECT_NE(otherMarks.status, 0);
  EXPECT_TRUE(Contains(otherMarks.err + otherMarks.out, "FILE4.ELV gives line 2 to trace 19, the mark file to trace 20."))
      << otherMarks.err << otherMarks.out;
}

}  // namespace
}  // namespace karvel

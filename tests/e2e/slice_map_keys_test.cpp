// karvel-cli slice with the keys that make maps of the demo survey: the rows
// between its lines filled (interpolate), the slices read in depth
// (velocity, slice_unit).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::ReadFileText;
using test::WriteFileText;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The values of a slice TXT file (X Y value lines), row after row as written.
std::vector<double> SliceValues(const fs::path& file) {
  std::istringstream in(ReadFileText(file));
  std::vector<double> values;
  for (double x, y, v; in >> x >> y >> v;) values.push_back(v);
  return values;
}

// The demo survey taken through the workflow once for all tests here.
class SliceMapKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp = new test::TempDrives;
    drives = new fs::path(temp->Root() / "demo" / "drives");
    ASSERT_EQ(test::RunProgram(test::KarvelCliPath(), {"demo", (temp->Root() / "demo").string()}).status, 0);
    const ProgramRun workflow = test::RunProgram(
        test::KarvelPath(), {"--script", (test::SourceRoot() / "scripts" / "workflow.script").string()}, {}, Env());
    ASSERT_EQ(workflow.status, 0) << workflow.err;
  }
  static void TearDownTestSuite() {
    delete drives;
    delete temp;
  }
  static std::map<std::string, std::string> Env() { return {{"KARVEL_DRIVES", drives->string()}}; }
  static fs::path Working() { return *drives / "c" / "GPR_working"; }
  static ProgramRun Cli(const std::vector<std::string>& args) {
    return test::RunProgram(test::KarvelCliPath(), args, {}, Env());
  }
  static ProgramRun SliceJob(const std::string& name, const std::string& job, const std::vector<std::string>& more = {}) {
    WriteFileText(temp->Root() / name, job);
    std::vector<std::string> args = {"slice", (temp->Root() / name).string()};
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args);
  }

  static test::TempDrives* temp;
  static fs::path* drives;
};
test::TempDrives* SliceMapKeys::temp = nullptr;
fs::path* SliceMapKeys::drives = nullptr;

TEST_F(SliceMapKeys, InterpolationFillsTheRowsBetweenTheLinesAndTheInfCountsThem) {
  const fs::path working = Working();
  // Lines every 0.5 m, rows every 0.25 m, boxes one row high: every other
  // row lies between two lines and no trace reaches it.
  const std::string job =
      "data_directory = C:\\GPR_working\\\nout_name = GAPS\nX_columns = 81\nY_rows = 47\nbox_Ysize = 0.25\n"
      "Z_first = 0\nZ_last = 40\nZ_layers = 20\n";
  const ProgramRun gaps = SliceJob("gaps.job", job, {"--strict"});
  EXPECT_EQ(gaps.status, 4) << gaps.err;
  EXPECT_TRUE(Contains(ReadFileText(working / "GAPS.INF"), "37260 volume cells were empty")) << gaps.err;

  // A search circle of 0.3 m holds the two lines' cells beside each empty
  // one, so it takes their mean.
  const ProgramRun refused = SliceJob("refused.job", job + "interpolate = invdist:power=2,radius=0\n");
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_TRUE(Contains(refused.err, "line 9: interpolate: invdist: radius must be a number above 0")) << refused.err;
  const ProgramRun filled = SliceJob("filled.job", job + "interpolate = invdist:power=2,radius=0.3,min_points=2\n");
  ASSERT_EQ(filled.status, 0) << filled.err;
  const std::string inf = ReadFileText(working / "GAPS.INF");
  EXPECT_FALSE(Contains(inf, "volume cells were empty")) << inf;
  EXPECT_TRUE(Contains(inf, "\r\nCells filled between lines (invdist:power=2:radius1=0.3:radius2=0.3:min_points=2):\r\n"
                            "Slice     Filled\r\n    1       1863\r\n"))
      << inf;
  EXPECT_TRUE(Contains(inf, "   20       1863\r\n")) << inf;

  // The exports read the set as whole, with no cell left empty; the mask
  // tells the filled rows (1) from the lines' own (0), north up.
  const fs::path gis = temp->Root() / "gis";
  const ProgramRun exported = Cli({"export", "c:\\gpr_working\\gaps.inf", gis.string(), "--format", "gtiff", "--mask"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const auto maskAt = [&](int band, int row) {
    return test::RunProgram("/usr/bin/gdallocationinfo",
                            {"-valonly", "-b", std::to_string(band), (gis / "GAPS_filled.tif").string(), "10",
                             std::to_string(46 - row)})
        .out;
  };
  EXPECT_EQ(maskAt(1, 0), "0\n");
  EXPECT_EQ(maskAt(1, 1), "1\n");
  EXPECT_EQ(maskAt(20, 45), "1\n");
  EXPECT_EQ(maskAt(20, 46), "0\n");

  const std::vector<double> values = SliceValues(working / "GAPS08.TXT");
  ASSERT_EQ(values.size(), 81u * 47u);
  int compared = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Which of a file's lines are rows depends on the writer's order; the
    // check holds either way: a filled value lies between its neighbours'.
    const std::size_t r = i / 81, c = i % 81;
    if (r % 2 == 0 || r + 1 >= 47) continue;
    const double below = values[(r - 1) * 81 + c], above = values[(r + 1) * 81 + c];
    EXPECT_GE(values[i], std::min(below, above) - 1) << r << "," << c;
    EXPECT_LE(values[i], std::max(below, above) + 1) << r << "," << c;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

TEST_F(SliceMapKeys, SlicesGivenInDepthAreSlicedInTimeAndLabelledInDepth) {
  // 0.1 m/ns: 20 slices 0.1 m thick from the surface are 2 ns slices from
  // 0 ns (layer centres from Z_first, a twentieth of Z_last - Z_first apart,
  // as in time).
  const ProgramRun run = SliceJob("depth.job",
                                  "data_directory = C:\\GPR_working\\\nout_name = DEEP\nX_columns = 81\nY_rows = 47\n"
                                  "velocity = 0.1\nslice_unit = depth\nZ_first = 0.05\nZ_last = 2.05\nbox_Zsize = 0.1\n"
                                  "Z_layers = 20\n",
                                  {"--export", "volume", "--out", (temp->Root() / "deep").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string inf = ReadFileText(Working() / "DEEP.INF");
  EXPECT_TRUE(Contains(inf, "\r\n    1      0.0000      2.0000\r\n")) << inf;  // the time windows as ever
  EXPECT_TRUE(Contains(inf, "\r\nVelocity (m/ns) = 0.1\r\nZ Slice depth (m below time zero):     FROM          TO\r\n"
                            "    1      0.0000      0.1000\r\n"))
      << inf;
  EXPECT_TRUE(Contains(inf, "   20      1.9000      2.0000\r\n")) << inf;
  const ProgramRun info = test::RunProgram("/usr/bin/gdalinfo", {(temp->Root() / "deep" / "DEEP_volume.tif").string()});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(Contains(info.out, "KARVEL_VELOCITY_M_PER_NS=0.1")) << info.out;
  EXPECT_TRUE(Contains(info.out, "Description = 38 to 40 ns, 1.900 to 2.000 m deep")) << info.out;
  EXPECT_TRUE(Contains(info.out, "KARVEL_DEPTH_BOTTOM_M=2.0000")) << info.out;

  // A set sliced in time without a velocity keeps its labels.
  const ProgramRun plain = SliceJob("time.job", "data_directory = C:\\GPR_working\\\nout_name = TIME\nX_columns = 81\n"
                                                "Y_rows = 47\nZ_first = 1\nZ_last = 41\nbox_Zsize = 2\nZ_layers = 20\n",
                                    {"--export", "volume", "--out", (temp->Root() / "time").string()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const ProgramRun timeInfo =
      test::RunProgram("/usr/bin/gdalinfo", {(temp->Root() / "time" / "TIME_volume.tif").string()});
  EXPECT_TRUE(Contains(timeInfo.out, "Description = 38 to 40 ns\n")) << timeInfo.out;
  EXPECT_FALSE(Contains(timeInfo.out, "KARVEL_VELOCITY")) << timeInfo.out;
}

}  // namespace
}  // namespace karvel

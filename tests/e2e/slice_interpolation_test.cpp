// karvel-cli slice with interpolate: the rows between the demo survey's
// lines, which one-cell search boxes leave empty, filled from the lines.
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

TEST(SliceInterpolation, FillsTheRowsBetweenTheLinesAndCountsThemInTheInf) {
  test::TempDrives temp;
  const fs::path drives = temp.Root() / "demo" / "drives";
  const fs::path working = drives / "c" / "GPR_working";
  std::map<std::string, std::string> env = {{"KARVEL_DRIVES", drives.string()}};
  ASSERT_EQ(test::RunProgram(test::KarvelCliPath(), {"demo", (temp.Root() / "demo").string()}).status, 0);
  const ProgramRun workflow = test::RunProgram(
      test::KarvelPath(), {"--script", (test::SourceRoot() / "scripts" / "workflow.script").string()}, {}, env);
  ASSERT_EQ(workflow.status, 0) << workflow.err;

  // Lines every 0.5 m, rows every 0.25 m, boxes one row high: every other
  // row lies between two lines and no trace reaches it.
  const std::string job =
      "data_directory = C:\\GPR_working\\\nout_name = GAPS\nX_columns = 81\nY_rows = 47\nbox_Ysize = 0.25\n"
      "Z_first = 0\nZ_last = 40\nZ_layers = 20\n";
  WriteFileText(temp.Root() / "gaps.job", job);
  const ProgramRun gaps = test::RunProgram(test::KarvelCliPath(), {"slice", (temp.Root() / "gaps.job").string(), "--strict"}, {}, env);
  EXPECT_EQ(gaps.status, 4) << gaps.err;
  EXPECT_TRUE(Contains(ReadFileText(working / "GAPS.INF"), "37260 volume cells were empty")) << gaps.err;

  // A search circle of 0.3 m holds the two lines' cells beside each empty
  // one, so it takes their mean.
  WriteFileText(temp.Root() / "filled.job", job + "interpolate = invdist:power=2,radius=0\n");
  const ProgramRun refused =
      test::RunProgram(test::KarvelCliPath(), {"slice", (temp.Root() / "filled.job").string()}, {}, env);
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_TRUE(Contains(refused.err, "line 9: interpolate: invdist: radius must be a number above 0")) << refused.err;
  WriteFileText(temp.Root() / "filled.job", job + "interpolate = invdist:power=2,radius=0.3,min_points=2\n");
  const ProgramRun filled =
      test::RunProgram(test::KarvelCliPath(), {"slice", (temp.Root() / "filled.job").string()}, {}, env);
  ASSERT_EQ(filled.status, 0) << filled.err;
  const std::string inf = ReadFileText(working / "GAPS.INF");
  EXPECT_FALSE(Contains(inf, "volume cells were empty")) << inf;
  EXPECT_TRUE(Contains(inf, "\r\nCells filled between lines (invdist:power=2:radius1=0.3:radius2=0.3:min_points=2):\r\n"
                            "Slice     Filled\r\n    1       1863\r\n"))
      << inf;
  EXPECT_TRUE(Contains(inf, "   20       1863\r\n")) << inf;

  // The exports read the set as whole, with no cell left empty.
  const ProgramRun exported = test::RunProgram(
      test::KarvelCliPath(), {"export", "c:\\gpr_working\\gaps.inf", (temp.Root() / "gis").string(), "--format", "gtiff"},
      {}, env);
  EXPECT_EQ(exported.status, 0) << exported.err;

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

}  // namespace
}  // namespace karvel

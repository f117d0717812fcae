// karvel-cli export --format vti: the demo's slices as one VTK image file,
// opened by VTK itself (its Python bindings, from the system's python3).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

constexpr const char* kSummary = R"(
import math, sys, vtk
reader = vtk.vtkXMLImageDataReader()
reader.SetFileName(sys.argv[1])
reader.Update()
image = reader.GetOutput()
values = image.GetPointData().GetScalars()
print(*image.GetExtent(), *image.GetSpacing(), repr(values.GetValue(0)), repr(values.GetValue(81 * 47 * 20 - 1)))
)";

TEST(VtiCommand, TheDemoSetOpensInVtkFromOneCommand) {
  test::TempDrives temp;
  const fs::path demo = temp.Root() / "demo";
  const test::ProgramRun sliced = test::RunProgram(test::KarvelCliPath(), {"demo", "--sliced", demo.string()});
  ASSERT_EQ(sliced.status, 0) << sliced.err;
  const fs::path data = demo / "drives" / "c" / "GPR_Data";
  const fs::path out = temp.Root() / "paraview";
  const test::ProgramRun exported =
      test::RunProgram(test::KarvelCliPath(), {"export", (data / "DEMO.INF").string(), out.string(), "--format", "vti"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("DEMO.vti"), std::string::npos) << exported.out;

  const test::ProgramRun read = test::RunProgram("/usr/bin/python3", {"-c", kSummary, (out / "DEMO.vti").string()});
  ASSERT_EQ(read.status, 0) << "VTK's Python bindings (python3-vtk9) could not read the file:\n" << read.err;
  // 81 x 47 cells a quarter metre apart, 20 slices 2 ns apart; the first and
  // last cells hold the values of the first line of the first and last
  // slice files.
  std::istringstream summary(read.out);
  int extent[6] = {};
  double spacing[3] = {}, first = 0, last = 0, firstFile = 0, lastFile = 0;
  for (int& e : extent) summary >> e;
  for (double& s : spacing) summary >> s;
  summary >> first >> last;
  ASSERT_TRUE(summary) << read.out;
  EXPECT_EQ(std::vector<int>(extent, extent + 6), (std::vector<int>{0, 80, 0, 46, 0, 19}));
  EXPECT_EQ(std::vector<double>(spacing, spacing + 3), (std::vector<double>{0.25, 0.25, 2}));
  ASSERT_EQ(std::sscanf(test::ReadFileText(data / "DEMO01.TXT").c_str(), " %*f %*f %lf", &firstFile), 1);
  const std::string lastSlice = test::ReadFileText(data / "DEMO20.TXT");
  ASSERT_EQ(std::sscanf(lastSlice.c_str() + lastSlice.rfind('\n', lastSlice.size() - 3), " %*f %*f %lf", &lastFile), 1);
  EXPECT_FLOAT_EQ(first, firstFile);
  EXPECT_FLOAT_EQ(last, lastFile);

  const test::ProgramRun unknown =
      test::RunProgram(test::KarvelCliPath(), {"export", (data / "DEMO.INF").string(), out.string(), "--format", "vtk"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("png, vti or filled)"), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace karvel

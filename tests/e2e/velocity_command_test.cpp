// karvel-cli velocity, run as the real program on synthetic profiles and
// gathers of known velocity: what it prints, the picture it draws, and its
// exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/png_pixels.h"
#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/velocity_fixtures.h"

namespace karvel {
namespace {

using test::ProgramRun;

ProgramRun Velocity(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"velocity"};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunProgram(test::KarvelCliPath(), all);
}

// The rows of the cmp table: from, to, t0, velocity, semblance, depth.
std::vector<std::vector<double>> TableRows(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "from_ns to_ns t0_ns velocity_m_per_ns semblance depth_m");
  std::vector<std::vector<double>> rows;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<double> row(6);
    for (double& value : row) fields >> value;
    // Both halves matter: fields is false when fewer than six numbers were read, and eof() is
    // false when anything, even a space, follows the sixth.
    EXPECT_TRUE(fields && fields.eof()) << line;
    rows.push_back(row);
  }
  return rows;
}

// Picks the row with the highest semblance, column 4, and the first among equals. The pointer
// reaches into rows, so rows must outlive it. An empty table gives null, which is why the tests
// assert the row count before they dereference the result.
const std::vector<double>* MostCoherent(const std::vector<std::vector<double>>& rows) {
  const std::vector<double>* best = nullptr;
  for (const auto& row : rows) {
    if (!best || row[4] > (*best)[4]) best = &row;
  }
  return best;
}

TEST(VelocityCommand, HyperbolaPrintsTheFittedVelocityDepthAndPicks) {
  test::TempDrives drives;
  test::DiffractorFixture diffractor;  // 0.1 m/ns, 1 m deep at 2 m
  test::WriteDztFixture("LINE.DZT", test::DiffractorDzt(diffractor));

  // The time given is 1 ns off: the apex lies at 2 * 1 m / 0.1 m/ns = 20 ns, and the fit has to
  // find it from 21. Ten traces each side of trace 40 make 21 picks, from trace 30 at 1.5 m to
  // trace 50 at 2.5 m, 0.05 m apart.
  const ProgramRun run = Velocity({"hyperbola", "LINE.DZT", "--trace", "40", "--time", "21", "--traces", "10"});

  ASSERT_EQ(run.status, 0) << run.err;
  double velocity = 0, uncertainty = 0, apexNs = 0, apexX = 0, depth = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "velocity %lf m/ns +/- %lf m/ns; apex %lf ns at %lf m, depth %lf m", &velocity,
                        &uncertainty, &apexNs, &apexX, &depth),
            5)
      << run.out;
  EXPECT_NEAR(velocity, 0.1, 0.002);
  EXPECT_NEAR(depth, 1.0, 0.02);
  EXPECT_NEAR(apexNs, 20, 0.4);
  EXPECT_NEAR(apexX, 2.0, 0.05);
  EXPECT_NE(run.out.find("; 21 traces,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\ntrace distance_m time_ns\n30 1.500 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n50 2.500 "), std::string::npos) << run.out;
}

TEST(VelocityCommand, CmpOfADt1GatherPrintsTheBestVelocitiesAndDrawsTheSpectrum) {
  test::TempDrives drives;
  test::CmpFixture gather;
  gather.reflectors = {{35, 0.1}};
  test::WriteCmpDt1("CMP.DT1", gather);

  // (0.2 - 0.05) / 0.002 = 75 steps, so 76 velocities with both ends, which sets the picture's
  // width below.
  const ProgramRun run = Velocity({"cmp", "CMP.DT1", "--vmin", "0.05", "--vmax", "0.2", "--vstep", "0.002",
                                   "--plot", "spectrum.png"});

  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = TableRows(run.out);
  // Ten rows over 100 ns (500 samples of 0.2 ns) make windows of 10 ns, so the echo at 35 ns falls
  // in the one that starts at 30.
  ASSERT_EQ(rows.size(), 10u) << run.out;
  const std::vector<double>& best = *MostCoherent(rows);
  EXPECT_NEAR(best[3], 0.1, 0.003) << run.out;
  EXPECT_EQ(best[0], 30) << run.out;  // the window of 35 ns
  // Depth is velocity times half the two-way time, here near 0.1 * 35 / 2 = 1.75 m.
  EXPECT_NEAR(best[5], best[3] * best[2] / 2, 0.002) << run.out;

  // 76 velocities of 5 pixels across, 500 times a pixel each down.
  const test::Raster picture = test::ReadRgb("spectrum.png");
  ASSERT_EQ(picture.width, 76 * 5);
  ASSERT_EQ(picture.height, 500);
  // The best velocity is marked white at its time; the picture is viridis
  // elsewhere, bright around the mark.
  const int column = static_cast<int>(std::lround((best[3] - 0.05) / 0.002)), row = static_cast<int>(std::lround(best[2] / 0.2));
  // For 0.1 m/ns at 35 ns the column is 25 and the row 175; the + 2 hits the middle of the 5-pixel
  // column, x = 127.
  const uint8_t* mark = picture.At(column * 5 + 2, row);
  EXPECT_EQ(mark[0] + mark[1] + mark[2], 3 * 255);
  // Six rows up is 1.2 ns earlier, off the white mark but still on the echo.
  EXPECT_GT(test::ViridisShare(picture.At(column * 5 + 2, row - 6)), 0.6);
  // Row 450 is 90 ns at the slowest velocity, 0.05 m/ns, far from the only reflector, so it has to
  // be dark.
  EXPECT_LT(test::ViridisShare(picture.At(2, 450)), 0.4);
}

TEST(VelocityCommand, CmpOfAnyProfileTakesTheSeparationsFromTheCommandLine) {
  test::TempDrives drives;
  test::CmpFixture gather;
  gather.reflectors = {{50, 0.08}};
  test::WriteDztFixture("CMP.DZT", test::CmpDzt(gather));

  // The separations have to match those the fixture was built with, since the velocity is fitted
  // to them. Windows of 20 ns cut the 100 ns into the five rows expected below.
  const ProgramRun run = Velocity({"cmp", "CMP.DZT", "--first-offset", "0.5", "--step", "0.1", "--window", "20"});

  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = TableRows(run.out);
  ASSERT_EQ(rows.size(), 5u) << run.out;
  EXPECT_NEAR((*MostCoherent(rows))[3], 0.08, 0.0024) << run.out;
  EXPECT_EQ((*MostCoherent(rows))[0], 40) << run.out;  // the window of 50 ns
}

struct StatusCase {
  // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void()> make;  // writes the inputs in the current folder
  std::vector<std::string> args;
  // 2 for a command line that cannot be used, 3 for a file or values the command refuses, 4 for a
  // picture that cannot be written.
  int status;
  const char* err;  // found in the standard error
};

void WriteLine(const test::DiffractorFixture& fixture) {
  test::WriteDztFixture("LINE.DZT", test::DiffractorDzt(fixture));
}
void WriteDiffractor() { WriteLine({}); }

class VelocityCommandStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(VelocityCommandStatus, ExitsWithUsageOrRefusal) {
  const StatusCase& c = GetParam();
  test::TempDrives drives;
  if (c.make) c.make();

  const ProgramRun run = Velocity(c.args);

  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  // Status 4 is exempt because there only the picture failed, and the table may already be
  // printed. Usage errors and refusals must leave the standard output empty.
  if (c.status != 4) {
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists("out.png"));
}

// The usage cases that run WriteDiffractor have a readable LINE.DZT in place, so their status 2
// comes from the arguments and not from a missing file.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLinesAndInputs, VelocityCommandStatus,
    testing::Values(
        StatusCase{"NoMode", nullptr, {}, 2, "hyperbola or cmp is required"},
        StatusCase{"UnknownMode", nullptr, {"semblance", "X.DZT"}, 2, "unknown mode \"semblance\""},
        StatusCase{"HyperbolaWithoutTrace", WriteDiffractor, {"hyperbola", "LINE.DZT", "--time", "20"}, 2,
                   "--trace is required"},
        StatusCase{"TimeNotANumber", WriteDiffractor, {"hyperbola", "LINE.DZT", "--trace", "40", "--time", "late"}, 2,
                   "--time takes a number, not \"late\""},
        StatusCase{"NegativeTrace", WriteDiffractor, {"hyperbola", "LINE.DZT", "--trace", "-1", "--time", "20"}, 2,
                   "--trace takes a trace number"},
        StatusCase{"OneTraceEachSide", WriteDiffractor,
                   {"hyperbola", "LINE.DZT", "--trace", "40", "--time", "20", "--traces", "1"}, 2, "--traces takes"},
        StatusCase{"TwoFiles", WriteDiffractor, {"hyperbola", "LINE.DZT", "B.DZT", "--trace", "4", "--time", "2"}, 2,
                   "one file only"},
        StatusCase{"UnknownOption", WriteDiffractor, {"cmp", "LINE.DZT", "--speed", "0.1"}, 2,
                   "unknown option --speed"},
        StatusCase{"StepWithoutFirstOffset", WriteDiffractor, {"cmp", "LINE.DZT", "--step", "0.1"}, 2,
                   "--first-offset is required"},
        StatusCase{"ZeroStep", WriteDiffractor, {"cmp", "LINE.DZT", "--first-offset", "0", "--step", "0"}, 2,
                   "--step above 0 m"},
        StatusCase{"MissingFile", nullptr, {"hyperbola", "NONE.DZT", "--trace", "4", "--time", "20"}, 3, "NONE.DZT"},
        StatusCase{"ProfileWithoutDistances",
                   [] {
                     test::DztFixture dzt = test::DiffractorDzt({});
                     // Clears the distance scale alone; the echo stays in the samples, so the
                     // refusal is about distances and not about a missing echo.
                     dzt.scans_per_m = 0;
                     test::WriteDztFixture("LINE.DZT", dzt);
                   },
                   {"hyperbola", "LINE.DZT", "--trace", "40", "--time", "20"}, 3, "gives no distances"},
        StatusCase{"EchoOnTooFewTraces",
                   [] {
                     // At 0.05 m a trace the apex at 0.1 m is trace 2, the one asked for, so the
                     // line is at fault only in having 4 traces.
                     test::DiffractorFixture fixture;
                     fixture.traces = 4;
                     fixture.apexX = 0.1;
                     WriteLine(fixture);
                   },
                   {"hyperbola", "LINE.DZT", "--trace", "2", "--time", "20"}, 3, "followed on 4 traces"},
        StatusCase{"FitFasterThanLight", [] {
                     // The apex at 2 * 1 m / 0.4 m/ns = 5 ns matches the --time given, so the echo
                     // is found and the refusal is of the fitted velocity, above the 0.3 m/ns of
                     // light in vacuum.
                     test::DiffractorFixture fixture;
                     fixture.velocity = 0.4;
                     WriteLine(fixture);
                   },
                   {"hyperbola", "LINE.DZT", "--trace", "40", "--time", "5"}, 3, "outside (0, 0.3] m/ns"},
        StatusCase{"CmpWithoutSeparations", WriteDiffractor, {"cmp", "LINE.DZT", "--plot", "out.png"}, 3,
                   "give --first-offset and --step"},
        StatusCase{"CmpVelocitiesBeyondLight", [] { test::WriteCmpDt1("CMP.DT1", {}); },
                   {"cmp", "CMP.DT1", "--vmax", "0.4", "--plot", "out.png"}, 3, "vmax <= 0.3 m/ns"},
        StatusCase{"ListingWindowShorterThanASample", [] { test::WriteCmpDt1("CMP.DT1", {}); },
                   {"cmp", "CMP.DT1", "--window", "0.1"}, 3, "--window must span at least one sample (0.2 ns)"},
        StatusCase{"PictureFolderMissing", [] { test::WriteCmpDt1("CMP.DT1", {}); },
                   {"cmp", "CMP.DT1", "--plot", "no/such/folder/out.png"}, 4, "could not be written"}),
    [](const testing::TestParamInfo<StatusCase>& row) { return row.param.name; });

}  // namespace
}  // namespace karvel

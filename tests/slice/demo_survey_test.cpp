// The synthetic survey, sliced as the demo slices it, shows its buried wall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "tools/demo_survey/synthetic_survey.h"
#include "core/formats/gpr_file_type.h"
#include "slice/slice_test_survey.h"
#include "support/fake_ui.h"

namespace karvel {
namespace {

// A smaller survey than the demo's (fewer, shorter, sparser traces) over the
// same ground.
SurveyDesign SmallDesign() {
  SurveyDesign design;
  design.profiles = 8;
  design.length_m = 14;
  design.scans_per_m = 20;
  // With two bytes a sample, 256 samples make the 512-byte scans that the first test steps
  // through.
  design.samples = 256;
  design.range_ns = 40;
  return design;
}

TEST(DemoSurvey, ProfilesAreDztFilesWithMarksEveryUnitMarker) {
  test::TempDrives drives;
  SurveyParameters survey;
  survey.dataDirectory = "C:\\GPR_Data\\";
  // An empty string means success. The call also fills in the file numbers and the profile extent
  // checked next.
  ASSERT_EQ(WriteSyntheticSurvey(SmallDesign(), survey), "");
  EXPECT_EQ(survey.firstFileNumber, 1);
  EXPECT_EQ(survey.lastFileNumber, 8);
  EXPECT_EQ(survey.maxAlongProfile, 14.0f);
  GprFileInfo info{};
  ASSERT_EQ(GetGprFileType("C:\\GPR_Data\\FILE3.DZT", &info), kGprFileTypeExamined);
  EXPECT_EQ(info.file_type, FILE_DZT);
  EXPECT_EQ(info.input_datatype, ELEM_USHORT);
  EXPECT_EQ(info.num_samples, 256);
  // 15 marks, at 0 .. 14 m, flagged in the second sample of the marked scans.
  const std::string mrk = test::ReadFileText(drives.Drive() / "GPR_Data" / "FILE3.MRK");
  std::istringstream marks(mrk);
  int count = 0;
  // The first number is the mark count. Reading it here leaves the stream at the first marked scan
  // for the loop below.
  marks >> count;
  EXPECT_EQ(count, 15);
  const std::string dzt = test::ReadFileText(drives.Drive() / "GPR_Data" / "FILE3.DZT");
  int scan = 0, flagged = 0;
  while (marks >> scan) {
    // Skips 1024 header bytes, then whole scans, then one two-byte sample: scan 20 gives 1024 +
    // 10240 + 2 = 11266. The samples are little-endian, so the flag is in the high byte, at 11267.
    const std::size_t at = 1024 + static_cast<std::size_t>(scan) * 512 + 2;
    ASSERT_LT(at + 1, dzt.size());
    flagged += (static_cast<unsigned char>(dzt[at + 1]) & 0x0F) == 0x08;
  }
  EXPECT_EQ(flagged, 15);
}

TEST(DemoSurvey, TheSliceAtTheWallsDepthIsBrighterOverTheWall) {
  test::TempDrives drives;
  test::MakeDataFolder(drives);
  const SurveyDesign design = SmallDesign();
  SurveyParameters survey;
  survey.dataDirectory = "C:\\GPR_Data\\";
  survey.fileRoot = "\\DEMO";
  ASSERT_EQ(WriteSyntheticSurvey(design, survey), "");
  test::FakeUi ui;
  // Needs the survey as the writer left it, so the files must be written first.
  SliceSettings settings = DemoSliceSettings(design, survey);
  SliceRun run;
  ASSERT_EQ(GetParameters(settings, survey, run.job, ui), GetParametersStatus::kSubmitted);
  ASSERT_EQ(RunSliceJob(run, ui), SliceRunStatus::kComplete) << (ui.messages.empty() ? "" : ui.messages[0].text);

  // The slice whose time window holds the wall's top.
  const double top = TwoWayTimeNs(design, BuriedFeatures::kWallTop);
  // Rounds to the nearest layer centre, then adds 1 because the file names count from 1. With
  // Z_first 0, layers 2 ns apart and a top at 7.4 ns, 3.7 rounds to 4 and the file is DEMO05.TXT.
  const int slice = static_cast<int>(std::floor((top - settings.Z_first) / run.job.cell_Zsize + 0.5)) + 1;
  char name[32];
  std::snprintf(name, sizeof name, "DEMO%02d.TXT", slice);
  std::istringstream lines(test::ReadFileText(drives.Drive() / "GPR_Data" / name));
  double x = 0, y = 0, value = 0, over = 0, away = 0;
  int overCells = 0, awayCells = 0;
  while (lines >> x >> y >> value) {
    const double distance = std::fabs(x - BuriedFeatures::kWallX);
    // The comma keeps sum and count under the one condition.
    if (distance <= BuriedFeatures::kWallHalfWidth) over += value, ++overCells;
    // Cells beyond the wall's half-width but nearer than 2 m enter neither mean, which keeps the
    // wall's edges out of the comparison.
    if (distance >= 2) away += value, ++awayCells;
  }
  // An output without readable rows leaves both counts at 0, so stop here before dividing by them.
  ASSERT_GT(overCells, 0);
  ASSERT_GT(awayCells, 0);
  EXPECT_GT(over / overCells, 5 * (away / awayCells)) << "over the wall " << over / overCells << ", away "
                                                       << away / awayCells;
}

}  // namespace
}  // namespace karvel

/*
 * Checks how the progress of a survey is worked out from the disk. The table test fills a
 * temporary data folder with files and compares the five steps that SurveySteps returns with the
 * expected flags. Alignment leaves no such file in the folder and is tested apart, through the
 * parameter file that SaveGprInputFileSet writes. The last test covers the text line shown for a
 * step.
 */
#include "core/survey/survey_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/survey/gpr_input_file.h"
#include "tests/support/temp_drives.h"

namespace karvel {
namespace {

using Kind = SurveyStepKind;

struct StepsCase {
  const char* name;
  std::vector<const char*> files;  // in c:\GPR_working, names as written
  int first, last;
  // The flags follow the order of SurveyStepKind, since the test uses one index for both. The
  // second is false in every row because no row writes the parameter file.
  std::vector<bool> done;  // renamed, aligned, navigation, marks, slices
};

class SurveyStepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(SurveyStepsTest, TellsEachStepDoneFromTheFilesPresent) {
  const StepsCase& c = GetParam();
  test::TempDrives drives;
  drives.MakeDir("drives/c/GPR_working");
  for (const std::string file : c.files) {
    // A trailing slash in the table asks for a folder instead of a file.
    if (file.back() == '/') {
      drives.MakeDir("drives/c/GPR_working/" + file);
    } else {
      test::WriteFileText(drives.Drive() / "GPR_working" / file, "x");
    }
  }
  SurveyParameters survey;
  survey.dataDirectory = "C:\\GPR_working\\";
  survey.firstFileNumber = c.first;
  survey.lastFileNumber = c.last;

  const std::vector<SurveyStep> steps = SurveySteps(survey);
  ASSERT_EQ(steps.size(), 5u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].kind, static_cast<Kind>(i));
    EXPECT_EQ(steps[i].done, c.done[i]) << SurveyStepName(steps[i].kind);
    EXPECT_EQ(steps[i].folder, steps[i].done ? "C:\\GPR_working\\" : "") << SurveyStepName(steps[i].kind);
  }
}

// In the last row the range runs from 2 to 1 and holds no profile, so no step counts as done, not
// even the slices for which DEMO.INF is present.
INSTANTIATE_TEST_SUITE_P(
    Folders, SurveyStepsTest,
    ::testing::Values(
        StepsCase{"Nothing", {}, 1, 2, {false, false, false, false, false}},
        // One profile of the range missing leaves the step to do.
        StepsCase{"OneDztMissing", {"FILE1.DZT", "FILE3.DZT"}, 1, 3, {false, false, false, false, false}},
        StepsCase{"RenamedOnly", {"FILE1.DZT", "FILE2.DZT"}, 1, 2, {true, false, false, false, false}},
        // Names in another case count, as every lookup of the program ignores case.
        StepsCase{"EveryStep",
                  {"file1.dzt", "FILE2.DZT", "FILE1.XYZ", "FILE2.xyz", "FILE1.MRK", "FILE2.MRK", "DEMO.inf"},
                  1, 2, {true, false, true, true, true}},
        StepsCase{"MarksWithoutNavigation", {"FILE5.MRK"}, 5, 5, {false, false, false, true, false}},
        // A folder named like a slice set is none.
        StepsCase{"FolderIsNoSliceSet", {"FILE1.DZT", "SLICES.INF/"}, 1, 1, {true, false, false, false, false}},
        StepsCase{"EmptyRange", {"FILE1.DZT", "DEMO.INF"}, 2, 1, {false, false, false, false, false}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SurveySteps, AlignedWhenTheParameterFileRecordsTheSurveysRange) {
  test::TempDrives drives;
  drives.MakeDir("drives/c/GPR_Input");
  drives.MakeDir("drives/c/GPR_working");
  SurveyParameters survey;
  survey.dataDirectory = "C:\\GPR_working\\";
  survey.firstFileNumber = 1;
  survey.lastFileNumber = 4;
  // The recorded range 1 to 3 differs from the survey's 1 to 4 in its last file alone, which is
  // enough to leave the step undone.
  ASSERT_TRUE(SaveGprInputFileSet("C:\\GPR_working", "\\FILE", 1, 3));
  EXPECT_FALSE(SurveySteps(survey)[1].done);  // another range
  ASSERT_TRUE(SaveGprInputFileSet("C:\\GPR_working", "\\FILE", 1, 4));
  const SurveyStep aligned = SurveySteps(survey)[1];
  EXPECT_TRUE(aligned.done);
  // The folder comes back as it was saved, without the final backslash that the survey's own
  // folder has, and the two still match.
  EXPECT_EQ(aligned.folder, "C:\\GPR_working");
}

TEST(SurveySteps, ASurveyWithoutADataFolderHasNoneDone) {
  test::TempDrives drives;
  for (const SurveyStep& step : SurveySteps(SurveyParameters{})) EXPECT_FALSE(step.done);
}

TEST(SurveySteps, LinesTickDoneStepsAndNameTheirFolder) {
  // The space after each hex escape also ends it; without one, the C of the folder would be read
  // as another hex digit.
  EXPECT_EQ(SurveyStepLine({Kind::kMarks, true, "C:\\DATA\\"}), "\xE2\x98\x91 Marks (MRK) \xE2\x80\x94 C:\\DATA\\");
  EXPECT_EQ(SurveyStepLine({Kind::kSlices, false, ""}), "\xE2\x98\x90 Slices");
}

}  // namespace
}  // namespace karvel

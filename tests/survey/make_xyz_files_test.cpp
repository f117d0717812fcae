/*
 * Runs MakeXyzFiles and checks the .XYZ file it writes for each profile: a count of marks, then
 * one line per mark, a unit marker apart. Direction, unit marker and mark count are checked before
 * any file is written. After the files, the run hands marks, direction and limits to the survey,
 * appends the layout to GPR_Input.txt if asked to, sets xyzSectionWritten and shows the completion
 * message. The grid and the survey are changed by a run, so tests that run twice see the first
 * run's results.
 */
#include "core/survey/make_xyz_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/survey/gpr_input_file.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;

constexpr const char* kComplete = "Make XYZ Files is complete";
constexpr const char* kNotFirst =
    "The Make XYZ parameters that you just entered will be used for this program run. According to "
    "internal tracking, these are not the first XYZ parameters that have been written to the input "
    "file. To overwrite the previous Make XYZ parameters, see GPR_InputExample.doc in the "
    "c:\\GPR_Input directory.";

class MakeXyzFilesTest : public ::testing::Test {
 protected:
  MakeXyzFilesTest() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
    survey.dataDirectory = "C:\\GPR_working\\";
    survey.firstFileNumber = 1;
    survey.lastFileNumber = 3;
    survey.regionCount = 1;
    grid.regionCount = 1;
    grid.regionStart[0] = 0;
    grid.regionEnd[0] = 4;
    grid.profilesPerRegion[0] = 3;
  }

  std::string Xyz(int n) const {
    return ReadFileText(drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + ".XYZ"));
  }
  std::string InputFile() const { return ReadFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt"); }

  // The defaults put marks 2 m apart and profiles 0.5 m apart; with the fixture's region of 0 to 4
  // m that gives three marks in each of three files.
  MakeXyzFilesStatus Run(int direction, float unit = 2, float sep = 0.5f, bool write = true) {
    return MakeXyzFiles({direction, unit, sep, write}, grid, survey, ui);
  }

  TempDrives drives;
  FakeUi ui;
  SurveyParameters survey;
  RegionGrid grid;
};

TEST_F(MakeXyzFilesTest, XProfilingWritesOneFilePerProfileAcrossTheGrid) {
  // With the flag at 1 a run adds a warning before its completion message, so a test that counts
  // messages of a finished run sets 0 first.
  survey.xyzSectionWritten = 0;
  ASSERT_EQ(Run(0), MakeXyzFilesStatus::kComplete);
  EXPECT_EQ(Xyz(1), "3\n"
                    "0.000   0.000   0         \n"
                    "2.000   0.000   0         \n"
                    "4.000   0.000   0         \n");
  EXPECT_EQ(Xyz(2), "3\n"
                    "0.000   0.500   0         \n"
                    "2.000   0.500   0         \n"
                    "4.000   0.500   0         \n");
  EXPECT_EQ(Xyz(3), "3\n"
                    "0.000   1.000   0         \n"
                    "2.000   1.000   0         \n"
                    "4.000   1.000   0         \n");
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kComplete});
  EXPECT_EQ(ui.messages[0].title, "Make XYZ Files Message");
  // (4 - 0) / 2 + 1 = 3: the marks at both ends count.
  EXPECT_EQ(grid.marksPerRegion[0], 3);
  EXPECT_EQ(survey.marksPerRegion[0], 3);
  EXPECT_EQ(survey.profilingDirection, 0);
  EXPECT_EQ(survey.minAlongProfile, 0.0f);
  EXPECT_EQ(survey.maxAlongProfile, 4.0f);
  // No file set was saved before, so the appended layout starts the file.
  EXPECT_EQ(InputFile(), "0\n2.000000\n0.500000\n0.000000\n4.000000\n");
  EXPECT_EQ(survey.xyzSectionWritten, 1);
}

TEST_F(MakeXyzFilesTest, YProfilingSwapsTheFirstTwoColumns) {
  ASSERT_EQ(Run(1), MakeXyzFilesStatus::kComplete);
  EXPECT_EQ(Xyz(3), "3\n"
                    "1.000   0.000   0         \n"
                    "1.000   2.000   0         \n"
                    "1.000   4.000   0         \n");
  EXPECT_EQ(survey.profilingDirection, 1);
}

TEST_F(MakeXyzFilesTest, HalfMetreMarksOverTwentyMetresGiveFortyOneMarks) {
  grid.regionEnd[0] = 20;
  ASSERT_EQ(Run(0, 0.5f), MakeXyzFilesStatus::kComplete);
  // 20 / 0.5 + 1 = 41. The search below shows that the last two marks are 19.5 and 20, with none
  // lost at the end.
  EXPECT_EQ(grid.marksPerRegion[0], 41);
  const std::string text = Xyz(1);
  EXPECT_EQ(text.substr(0, 3), "41\n");
  EXPECT_NE(text.find("19.500  0.000   0         \n20.000  0.000   0         \n"), std::string::npos);
}

TEST_F(MakeXyzFilesTest, ARegionEndingBeforeItsStartGetsOnlyItsCount) {
  grid.regionStart[0] = 4;
  grid.regionEnd[0] = 0;
  ASSERT_EQ(Run(0, 1), MakeXyzFilesStatus::kComplete);
  // (0 - 4) / 1 + 1 = -3. The negative count is written as it is, and no mark line follows.
  EXPECT_EQ(grid.marksPerRegion[0], -3);
  EXPECT_EQ(Xyz(1), "-3\n");
}

TEST_F(MakeXyzFilesTest, ProfilesAreNumberedAndSpacedAcrossRegionsWithoutABreak) {
  survey.firstFileNumber = 7;
  survey.regionCount = 2;
  grid.regionCount = 2;
  grid.profilesPerRegion[0] = 1;
  grid.regionStart[0] = 5;
  grid.regionEnd[0] = 7;
  grid.profilesPerRegion[1] = 2;
  grid.regionStart[1] = 2;
  grid.regionEnd[1] = 3;
  // The last file number is still 3, yet files 7 to 9 are written: the grid's 1 + 2 profiles
  // decide how many there are. Offsets run 0, 2 and 4 across the region border, while the limits,
  // 2 and 7, come from different regions.
  ASSERT_EQ(Run(0, 1, 2), MakeXyzFilesStatus::kComplete);
  EXPECT_EQ(Xyz(7), "3\n5.000   0.000   0         \n6.000   0.000   0         \n7.000   0.000   0         \n");
  EXPECT_EQ(Xyz(8), "2\n2.000   2.000   0         \n3.000   2.000   0         \n");
  EXPECT_EQ(Xyz(9), "2\n2.000   4.000   0         \n3.000   4.000   0         \n");
  EXPECT_EQ(survey.marksPerRegion[0], 3);
  EXPECT_EQ(survey.marksPerRegion[1], 2);
  EXPECT_EQ(survey.minAlongProfile, 2.0f);
  EXPECT_EQ(survey.maxAlongProfile, 7.0f);
}

TEST_F(MakeXyzFilesTest, ValuesThatFillTheirFieldKeepABlankBeforeTheNextField) {
  grid.regionStart[0] = 999;
  grid.regionEnd[0] = 1000;
  grid.profilesPerRegion[0] = 2;
  // The second profile lies at 1 * -200. Both -200.000 and 1000.000 take eight characters and get
  // an extra blank, while 999.000 takes seven and is padded to eight as usual.
  ASSERT_EQ(Run(1, 1, -200), MakeXyzFilesStatus::kComplete);
  // -100 m or less and 1000 m or more fill the eight columns.
  EXPECT_EQ(Xyz(2), "2\n-200.000 999.000 0         \n-200.000 1000.000 0         \n");
}

TEST_F(MakeXyzFilesTest, WithoutADirectionNothingIsWritten) {
  EXPECT_EQ(Run(-1), MakeXyzFilesStatus::kNoDirection);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"You must select x- or y-profiling before running program."});
  EXPECT_EQ(Xyz(1), "<missing>");
}

TEST_F(MakeXyzFilesTest, AUnitMarkerOfZeroIsRefused) {
  // The mark count divides by the unit marker, so zero has to be refused before any counting.
  EXPECT_EQ(Run(0, 0), MakeXyzFilesStatus::kNoUnitMarker);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{
                                   "You must select values for the Number of Regions, the Unit "
                                   "Marker and Profile Spacing."});
  EXPECT_EQ(Xyz(1), "<missing>");
}

TEST_F(MakeXyzFilesTest, ARegionWithTooManyMarksIsRefused) {
  // A length of 1e30 m at 1 m per mark gives a count far beyond an int. The message numbers
  // regions from 1, so index 0 is region 1.
  grid.regionEnd[0] = 1e30f;
  EXPECT_EQ(Run(0, 1), MakeXyzFilesStatus::kTooManyMarks);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"The number of marks per profile of region 1 is too large. "
                                     "Correct its start and end locations or the unit marker."});
}

TEST_F(MakeXyzFilesTest, ACoordinateFileThatCannotBeCreatedStopsTheRun) {
  // The folder does not exist, so the first file already fails and the parameter file is never
  // reached.
  survey.dataDirectory = "C:\\no such folder\\";
  EXPECT_EQ(Run(0), MakeXyzFilesStatus::kFileNotWritten);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to create file C:\\no such folder\\FILE1.XYZ."});
  EXPECT_EQ(InputFile(), "<missing>");
}

TEST_F(MakeXyzFilesTest, ChoosingNoLeavesTheParameterFileAndItsFlagAlone) {
  survey.xyzSectionWritten = 0;
  ASSERT_EQ(Run(0, 2, 0.5f, false), MakeXyzFilesStatus::kComplete);
  EXPECT_EQ(InputFile(), "<missing>");
  EXPECT_EQ(survey.xyzSectionWritten, 0);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kComplete});
}

TEST_F(MakeXyzFilesTest, ASecondRunAppendsASecondSectionAndWarns) {
  survey.xyzSectionWritten = 0;
  ASSERT_EQ(Run(0), MakeXyzFilesStatus::kComplete);
  // The flag left by the first run brings the warning, but the new layout is still appended behind
  // the old one.
  ASSERT_EQ(Run(1, 1, 1), MakeXyzFilesStatus::kComplete);
  EXPECT_EQ(InputFile(), "0\n2.000000\n0.500000\n0.000000\n4.000000\n"
                         "1\n1.000000\n1.000000\n0.000000\n4.000000\n");
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{kComplete, kNotFirst, kComplete}));
}

TEST_F(MakeXyzFilesTest, WithoutTheParameterFolderTheRunStopsBeforeItsCompletion) {
  std::filesystem::remove_all(drives.Drive() / "GPR_Input");
  survey.xyzSectionWritten = 0;
  EXPECT_EQ(Run(0), MakeXyzFilesStatus::kParameterFileNotWritten);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kGprInputMissingMessage);
  EXPECT_EQ(ui.messages[0].title, "Align Profiles Message");
  // The flag stays 0 because it is set only once the layout has been saved; otherwise the next run
  // would warn of a section that does not exist.
  EXPECT_EQ(survey.xyzSectionWritten, 0);
  // The coordinate files and the layout are there all the same.
  EXPECT_NE(Xyz(3), "<missing>");
  EXPECT_EQ(survey.marksPerRegion[0], 3);
}

TEST_F(MakeXyzFilesTest, OnlyTheSurveysRegionCountOfMarksIsHandedOn) {
  // The grid still has one region, so the files are made as usual. Copying the marks goes by the
  // survey's own count, and the 99 shows that nothing was copied.
  survey.regionCount = 0;
  survey.marksPerRegion[0] = 99;
  ASSERT_EQ(Run(0), MakeXyzFilesStatus::kComplete);
  EXPECT_EQ(survey.marksPerRegion[0], 99);
}

}  // namespace
}  // namespace karvel

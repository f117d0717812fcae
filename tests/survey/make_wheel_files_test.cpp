/*
 * Runs MakeWheelFiles on temporary drives and checks the two files it makes per profile: an .XYZ
 * file with the start, middle and end location, and an .MRK file with the matching first, middle
 * and last trace. The grid gives the regions and their profiles, the survey gives the data
 * directory and first file number, and the trace counts come from the data files themselves. A run
 * writes the coordinate and mark files first, then appends the layout to GPR_Input.txt, and
 * reports completion last. The failure tests rely on that order to tell what a stopped run has
 * left behind.
 */
#include "core/survey/make_wheel_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/survey/gpr_input_file.h"
#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::DztFixture;
using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using test::WriteDztFixture;
using test::WriteFileText;

constexpr const char* kXyzDone = "Make XYZ Files is complete";
constexpr const char* kMrkDone = "Make MRK Files is complete";

// Files 1 and 2, one region from 0 to 20 m.
class MakeWheelFilesTest : public ::testing::Test {
 protected:
  // Sets up a run that succeeds as it stands, so a test changes just what it is about. The profile
  // count of the region matches the two data files written at the end; a test that changes one has
  // to keep the other in step.
  MakeWheelFilesTest() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
    survey.dataDirectory = "C:\\GPR_working\\";
    survey.firstFileNumber = 1;
    survey.lastFileNumber = 2;
    survey.regionCount = 1;
    survey.xyzSectionWritten = 0;
    grid.regionCount = 1;
    grid.regionStart[0] = 0;
    grid.regionEnd[0] = 20;
    grid.profilesPerRegion[0] = 2;
    WriteDzt(1, 1001);
    WriteDzt(2, 1001);
  }

  std::filesystem::path Path(int n, const char* extension) const {
    return drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + extension);
  }
  // Gives "<missing>" when the file does not exist, which is how the tests prove that nothing was
  // written.
  std::string Read(int n, const char* extension) const { return ReadFileText(Path(n, extension)); }
  void WriteDzt(int n, int traces) {
    DztFixture fixture;
    fixture.samples = 8;
    fixture.scans = traces;
    WriteDztFixture(Path(n, ".DZT"), fixture);
  }

  // Direction 0 profiles along x and 1 along y; -1 means that no direction was chosen.
  MakeWheelFilesStatus Run(int direction, float separation = 1) {
    return MakeWheelFiles({direction, separation}, grid, survey, ui);
  }

  TempDrives drives;
  FakeUi ui;
  SurveyParameters survey;
  RegionGrid grid;
};

TEST_F(MakeWheelFilesTest, XDirectionWritesThreePointsAndThreeTracesPerProfile) {
  ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete);
  EXPECT_EQ(Read(1, ".XYZ"), "3\n"
                             "0.0       0.0       0           \n"
                             "10.0      0.0       0           \n"
                             "20.0      0.0       0           \n");
  EXPECT_EQ(Read(2, ".XYZ"), "3\n"
                             "0.0       1.0       0           \n"
                             "10.0      1.0       0           \n"
                             "20.0      1.0       0           \n");
  // With 1001 traces the middle mark is (1001 + 1) / 2 = 501, and the last is 1000, one below the
  // count.
  EXPECT_EQ(Read(2, ".MRK"), "3\n1\n501\n1000\n0\n");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, kXyzDone);
  EXPECT_EQ(ui.messages[0].title, "Make XYZ Files Message");
  EXPECT_EQ(ui.messages[1].text, kMrkDone);
  EXPECT_EQ(ui.messages[1].title, "Make MRK Files Message");
  // Marks are counted one per metre, 20 - 0 + 1 = 21, although the files hold three points. The
  // layout saved below carries the matching unit marker of 1.
  EXPECT_EQ(grid.marksPerRegion[0], 21);
  EXPECT_EQ(survey.marksPerRegion[0], 21);
  EXPECT_EQ(survey.profilingDirection, 0);
  EXPECT_EQ(survey.minAlongProfile, 0.0f);
  EXPECT_EQ(survey.maxAlongProfile, 20.0f);
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt"),
            "0\n1.000000\n1.000000\n0.000000\n20.000000\n");
  EXPECT_EQ(survey.xyzSectionWritten, 1);
}

TEST_F(MakeWheelFilesTest, YDirectionSwapsXAndY) {
  // File 2 lies one separation, 1.0, from file 1. That fixed offset now fills the first column and
  // the location along the profile the second.
  ASSERT_EQ(Run(1), MakeWheelFilesStatus::kComplete);
  EXPECT_EQ(Read(2, ".XYZ"), "3\n"
                             "1.0       0.0       0           \n"
                             "1.0       10.0      0           \n"
                             "1.0       20.0      0           \n");
  EXPECT_EQ(survey.profilingDirection, 1);
}

TEST_F(MakeWheelFilesTest, AnEvenTraceCountPutsTheMiddleTraceAtHalfIt) {
  WriteDzt(1, 1000);
  ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete);
  // In whole numbers (1000 + 1) / 2 is 500, so the half is dropped; the last mark is again one
  // below the count.
  EXPECT_EQ(Read(1, ".MRK"), "3\n1\n500\n999\n0\n");
}

TEST_F(MakeWheelFilesTest, TheMiddlePointIsHalfwayAlsoForNegativeLocations) {
  grid.regionStart[0] = -10;
  grid.regionEnd[0] = 10;
  ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete);
  EXPECT_EQ(Read(1, ".XYZ"), "3\n"
                             "-10.0     0.0       0           \n"
                             "0.0       0.0       0           \n"
                             "10.0      0.0       0           \n");
  EXPECT_EQ(survey.minAlongProfile, -10.0f);
}

TEST_F(MakeWheelFilesTest, ShortRegionsGiveFewerPointLinesUnderTheirCountOfThree) {
  struct Case {
    float end;
    const char* xyz;
  };
  // The first line stays 3 whatever follows. An end of 0 leaves one location, 1 leaves start and
  // end without a middle, and 2 is the shortest of these regions with three points. 25 shows that
  // the middle may fall between whole metres, at 12.5, and -3, an end before the start, leaves no
  // point line.
  const Case cases[] = {
      {0, "3\n0.0       0.0       0           \n"},
      {1, "3\n0.0       0.0       0           \n1.0       0.0       0           \n"},
      {2, "3\n0.0       0.0       0           \n1.0       0.0       0           \n"
          "2.0       0.0       0           \n"},
      {25, "3\n0.0       0.0       0           \n12.5      0.0       0           \n"
           "25.0      0.0       0           \n"},
      {-3, "3\n"},
  };
  for (const Case& c : cases) {
    grid.regionEnd[0] = c.end;
    ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete) << c.end;
    EXPECT_EQ(Read(1, ".XYZ"), c.xyz) << c.end;
  }
}

TEST_F(MakeWheelFilesTest, ProfilesContinueAcrossRegions) {
  grid.regionCount = 2;
  grid.profilesPerRegion[0] = 1;
  grid.profilesPerRegion[1] = 1;
  grid.regionStart[1] = 4;
  grid.regionEnd[1] = 8;
  survey.regionCount = 2;
  // File 2 is the first profile of the second region, yet its offset is 0.5 because the spacing
  // runs on from file 1. The second region has 8 - 4 + 1 = 5 marks, and the overall maximum of 20
  // still comes from the first.
  ASSERT_EQ(Run(0, 0.5f), MakeWheelFilesStatus::kComplete);
  EXPECT_EQ(Read(2, ".XYZ"), "3\n"
                             "4.0       0.5       0           \n"
                             "6.0       0.5       0           \n"
                             "8.0       0.5       0           \n");
  EXPECT_EQ(survey.marksPerRegion[1], 5);
  EXPECT_EQ(survey.maxAlongProfile, 20.0f);
}

TEST_F(MakeWheelFilesTest, WithoutADirectionNothingIsWritten) {
  EXPECT_EQ(Run(-1), MakeWheelFilesStatus::kNoDirection);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"You must select x- or y-profiling before running program."});
  EXPECT_EQ(Read(1, ".XYZ"), "<missing>");
}

TEST_F(MakeWheelFilesTest, WithoutTheParameterFolderTheFilesAreWrittenButTheRunStops) {
  std::filesystem::remove_all(drives.Drive() / "GPR_Input");
  // The folder is missed only after both kinds of files are written, so they stay on the disk
  // while neither completion message appears.
  EXPECT_EQ(Run(0), MakeWheelFilesStatus::kParameterFileNotWritten);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kGprInputMissingMessage});
  EXPECT_EQ(ui.messages[0].title, "Align Profiles Message");
  EXPECT_NE(Read(2, ".XYZ"), "<missing>");
  EXPECT_NE(Read(2, ".MRK"), "<missing>");
}

TEST_F(MakeWheelFilesTest, ASecondRunWarnsThatTheLayoutIsNotTheFirst) {
  ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete);
  // The first run left xyzSectionWritten at 1, and that makes the second one warn. Clearing the
  // list leaves the warning and the two completion messages to count.
  ui.messages.clear();
  ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text.substr(0, 30), "The Make XYZ parameters that y");
  EXPECT_EQ(ui.messages[0].title, "Make XYZ Files Message");
}

TEST_F(MakeWheelFilesTest, AnUnidentifiedDataFileGetsNoMarkFileAndTheRunGoesOn) {
  std::filesystem::remove(Path(1, ".DZT"));
  // This older mark file must be removed, not merely left unwritten: kept, it would pass for marks
  // of the present data file.
  WriteFileText(Path(1, ".MRK"), "3\n1\n7\n9\n0\n");  // from an earlier run
  EXPECT_EQ(Run(0), MakeWheelFilesStatus::kMarksMissing);
  EXPECT_EQ(Read(1, ".MRK"), "<missing>");
  EXPECT_NE(Read(1, ".XYZ"), "<missing>");
  EXPECT_EQ(Read(2, ".MRK"), "3\n1\n501\n1000\n0\n");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text,
            "The data file C:\\GPR_working\\FILE1.DZT could not be identified, so no mark file was "
            "written for it.\nGetGprFileType() ERROR opening input GPR file: file or path name not "
            "found.");
  EXPECT_EQ(ui.messages[0].title, "Make MRK Files Message");
  EXPECT_EQ(ui.messages[1].text, kXyzDone);  // and no claim that the mark files are complete
}

TEST_F(MakeWheelFilesTest, DataFilesOfNoKnownFormatOrWithoutTracesGetNoMarkFile) {
  WriteFileText(Path(1, ".DZT"), std::string(4000, 'x'));
  WriteDzt(2, 0);
  EXPECT_EQ(Run(0), MakeWheelFilesStatus::kMarksMissing);
  // The reports come in file order and the coordinate message still follows, as the .XYZ files do
  // not depend on the data files.
  EXPECT_EQ(ui.MessageTexts(),
            (std::vector<std::string>{
                "The data file C:\\GPR_working\\FILE1.DZT is not a recognised radar data file, so no "
                "mark file was written for it.",
                "The data file C:\\GPR_working\\FILE2.DZT holds no traces, so no mark file was written "
                "for it.",
                kXyzDone}));
  EXPECT_EQ(Read(1, ".MRK"), "<missing>");
  EXPECT_EQ(Read(2, ".MRK"), "<missing>");
}

// A DT1 file's trace count comes from its HD file, which may promise more
// traces than the data file holds: the marks are placed on the traces that
// are there. (A data directory naming DT1 lets the profile files be DT1.)
TEST_F(MakeWheelFilesTest, ADt1WhoseHdPromisesMoreTracesGetsMarksOnTheTracesItHolds) {
  drives.MakeDir("drives/c/DT1_working");
  survey.dataDirectory = "C:\\DT1_working\\";
  // One profile is enough here, so the last file number and the region's profile count are both
  // cut to 1.
  survey.lastFileNumber = 1;
  grid.profilesPerRegion[0] = 1;
  const std::filesystem::path folder = drives.Drive() / "DT1_working";
  for (const long declared : {1000L, 10L, 4L}) {
    test::Dt1Fixture dt1;
    dt1.samples = 8;
    dt1.traces = 10;
    test::WriteDt1Fixture(folder / "FILE1.DZT", dt1);
    test::HdFixture hd;
    hd.num_traces = declared;
    hd.num_samples = 8;
    WriteFileText(folder / "FILE1.HD", test::HdFileText(hd));
    ASSERT_EQ(Run(0), MakeWheelFilesStatus::kComplete) << declared;
    // The smaller of the two counts decides. Declared 1000 or 10 gives the 10 traces held, with
    // marks 1, 5 and 9; declared 4 gives 1, 2 and 3.
    const std::string expected = declared == 4 ? "3\n1\n2\n3\n128\n" : "3\n1\n5\n9\n128\n";
    EXPECT_EQ(ReadFileText(folder / "FILE1.MRK"), expected) << declared << " traces declared";
  }
}

TEST_F(MakeWheelFilesTest, ACoordinateFileThatCannotBeCreatedStopsTheRun) {
  // A directory under the file's name makes creating the file fail. The run then ends before the
  // layout is saved, so GPR_Input.txt is not there either.
  std::filesystem::create_directory(Path(2, ".XYZ"));
  EXPECT_EQ(Run(0), MakeWheelFilesStatus::kFileNotWritten);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to create file C:\\GPR_working\\FILE2.XYZ."});
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt"), "<missing>");
}

TEST_F(MakeWheelFilesTest, AMarkFileThatCannotBeCreatedStopsTheRun) {
  std::filesystem::create_directory(Path(1, ".MRK"));
  EXPECT_EQ(Run(0), MakeWheelFilesStatus::kFileNotWritten);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Unable to create file C:\\GPR_working\\FILE1.MRK."});
  EXPECT_EQ(ui.messages[0].title, "Make MRK Files Message");
}

}  // namespace
}  // namespace karvel

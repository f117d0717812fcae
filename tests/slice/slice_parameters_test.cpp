/*
 * Checks how survey data becomes a slice job. SetSliceDefaults turns a SurveyParameters record
 * into editable SliceSettings, and GetParameters checks those settings in a fixed order and fills
 * a SliceJob with cell sizes, box sizes and file names. GetParameters also changes its settings
 * argument, writing back the boxes it had to choose, and a refused submission leaves the job
 * empty. The input files must exist for a submission to pass, so most tests of it first build a
 * DataFolder.
 */
#include "core/slice/job/slice_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fake_ui.h"
#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

SurveyParameters AlongXSurvey() {
  SurveyParameters survey;
  survey.dataDirectory = "C:\\GPR_Data\\";
  // The root carries a leading backslash and the directory a trailing one. The default output name
  // drops the backslash and becomes "file", while the input names keep a doubled one.
  survey.fileRoot = "\\file";
  survey.firstFileNumber = 3;
  survey.lastFileNumber = 7;
  survey.profilingDirection = 0;
  survey.unitMarker = 2;
  survey.profileSeparation = 0.5f;
  survey.minAlongProfile = 1;
  survey.maxAlongProfile = 21.5f;
  return survey;
}

// Settings of a valid job: X 0..10 m in 11 columns, Y 0..2 m in 5 rows,
// Z 0..48 ns in 24 layers, files 3 to 5.
SliceSettings ValidSettings() {
  SliceSettings s;
  s.background_text = "TRUE";
  s.envelope_text = "FALSE";
  s.expand_text = "FALSE";
  s.out_name = "grid";
  s.start_time = -1;
  s.slice_dir = 2;
  s.amp_choice = 1;
  // The counts suit horizontal slices (slice_dir 2): more than one column and more than one row.
  // Tests break one rule at a time from here.
  s.X_first = 0, s.X_last = 10, s.X_columns = 11, s.box_Xsize = 0.5f;
  s.Y_first = 0, s.Y_last = 2, s.Y_rows = 5, s.box_Ysize = 0.75f;
  s.Z_first = 0, s.Z_last = 48, s.Z_layers = 24, s.box_Zsize = 2;
  s.first_file = 3, s.last_file = 5;
  return s;
}

// The data folder c:\GPR_Data of a fresh drive, holding the profiles
// FILE3.DZT to FILE9.DZT that Submit Input checks (their contents do not
// matter there).
class DataFolder {
 public:
  DataFolder() {
    // The bounds matter to the tests: files 1 and 10 must be absent, and 9 must be present. The
    // upper-case FILE matches the names GetParameters builds from the root "\file".
    for (int n = 3; n <= 9; ++n)
      test::WriteFileText(drives_.Drive() / "GPR_Data" / ("FILE" + std::to_string(n) + ".DZT"), "");
  }

 private:
  test::TempDrives drives_;
};

// The axis across the profiles comes from the file numbers: files 3 to 7 are five rows, and (7 -
// 3) * 0.5 = 2 is the last Y. Its box of 0.75 is one and a half profile separations.
TEST(SetSliceDefaults, ProfilesAlongXTakeTheAlongProfileExtentForX) {
  const SliceSettings s = SetSliceDefaults(AlongXSurvey());
  EXPECT_EQ(s.X_first, 1.0f);
  EXPECT_EQ(s.X_last, 21.5f);
  EXPECT_EQ(s.X_columns, 20);  // 20.5 m truncated: one point per metre
  EXPECT_EQ(s.box_Xsize, 0.5f);
  EXPECT_EQ(s.Y_first, 0.0f);
  EXPECT_EQ(s.Y_last, 2.0f);
  EXPECT_EQ(s.Y_rows, 5);
  EXPECT_EQ(s.box_Ysize, 0.75f);
  EXPECT_EQ(s.Z_first, 0.0f);
  // The survey record gives no Z window, so it starts empty and must be entered before a
  // submission can pass.
  EXPECT_EQ(s.Z_last, 0.0f);
  EXPECT_EQ(s.Z_layers, 0);
  EXPECT_EQ(s.box_Zsize, 0.0f);
  EXPECT_EQ(s.first_file, 3);
  EXPECT_EQ(s.last_file, 7);
  EXPECT_EQ(s.background_text, "TRUE");
  EXPECT_EQ(s.envelope_text, "FALSE");
  EXPECT_EQ(s.expand_text, "FALSE");
  EXPECT_EQ(s.out_name, "file");
  EXPECT_EQ(s.start_time, -1.0f);
  EXPECT_EQ(s.slice_dir, 2);
  EXPECT_EQ(s.amp_choice, 1);
}

// Same numbers as the test above with X and Y swapped: the along-profile extent 1 to 21.5 now
// belongs to Y, and the five profiles become columns.
TEST(SetSliceDefaults, ProfilesAlongYExchangeTheAxes) {
  SurveyParameters survey = AlongXSurvey();
  survey.profilingDirection = 1;
  const SliceSettings s = SetSliceDefaults(survey);
  EXPECT_EQ(s.Y_first, 1.0f);
  EXPECT_EQ(s.Y_last, 21.5f);
  EXPECT_EQ(s.Y_rows, 20);
  EXPECT_EQ(s.box_Ysize, 0.5f);
  EXPECT_EQ(s.X_first, 0.0f);
  EXPECT_EQ(s.X_last, 2.0f);
  EXPECT_EQ(s.X_columns, 5);
  EXPECT_EQ(s.box_Xsize, 0.75f);
}

TEST(SetSliceDefaults, ASingleProfileStillGivesTwoAcrossCells) {
  SurveyParameters survey = AlongXSurvey();
  survey.lastFileNumber = survey.firstFileNumber;
  // One file would give a count of 1, which GetParameters refuses across horizontal slices, so the
  // count is held at 2 or more. The extent stays (3 - 3) * 0.5 = 0.
  EXPECT_EQ(SetSliceDefaults(survey).Y_rows, 2);
  EXPECT_EQ(SetSliceDefaults(survey).Y_last, 0.0f);
}

TEST(SetSliceDefaults, ExtremeRecordValuesAreHeldInRange) {
  SurveyParameters survey = AlongXSurvey();
  // The difference of these two does not fit in 32 bits, and converting 1e20 to an int is
  // undefined in C++, so both counts must be limited before they are stored.
  survey.firstFileNumber = INT32_MIN;
  survey.lastFileNumber = INT32_MAX;
  survey.maxAlongProfile = 1e20f;
  const SliceSettings s = SetSliceDefaults(survey);
  EXPECT_EQ(s.X_columns, INT32_MAX);
  EXPECT_EQ(s.Y_rows, INT32_MAX);
}

TEST(GetParameters, StartingValuesFailOnTheZWindowOrOnXAtProgramStart) {
  const DataFolder data;
  test::FakeUi ui;
  SliceJob job;
  SurveyParameters survey = AlongXSurvey();
  SliceSettings s = SetSliceDefaults(survey);
  // X (1 to 21.5, 20 columns) and Y (0 to 2, 5 rows) pass; the empty Z window is the first thing
  // to fail.
  EXPECT_EQ(GetParameters(s, survey, job, ui), GetParametersStatus::kBadZ);
  SurveyParameters fresh;
  s = SetSliceDefaults(fresh);
  // A default record already fails on X, and since X is checked before Z, that is the code
  // returned.
  EXPECT_EQ(GetParameters(s, fresh, job, ui), GetParametersStatus::kBadX);
}

TEST(GetParameters, ChecksRunInOrderWithTheirCodes) {
  const DataFolder data;
  struct Case {
    const char* name;
    // Lambdas that capture nothing convert to plain function pointers, so each row of the table
    // can hold its own edit of the valid settings.
    void (*change)(SliceSettings&);
    GetParametersStatus code;
  };
  const Case cases[] = {
      {"X last not above first", [](SliceSettings& s) { s.X_last = s.X_first; }, GetParametersStatus::kBadX},
      {"no columns", [](SliceSettings& s) { s.X_columns = 0; }, GetParametersStatus::kBadX},
      {"one column across Z", [](SliceSettings& s) { s.X_columns = 1; }, GetParametersStatus::kOneColumn},
      {"Y last below first", [](SliceSettings& s) { s.Y_last = -1; }, GetParametersStatus::kBadY},
      {"one row across Z", [](SliceSettings& s) { s.Y_rows = 1; }, GetParametersStatus::kOneRow},
      {"Z window empty", [](SliceSettings& s) { s.Z_last = 0; }, GetParametersStatus::kBadZ},
      {"one layer across X", [](SliceSettings& s) { s.Z_layers = 1, s.slice_dir = 0, s.X_columns = 11; },
       GetParametersStatus::kOneLayer},
      {"end file below start", [](SliceSettings& s) { s.last_file = 2; }, GetParametersStatus::kFilesReversed},
      {"X checked before Y", [](SliceSettings& s) { s.X_columns = 0, s.Y_rows = 0; }, GetParametersStatus::kBadX},
      {"an INF name over 119 characters", [](SliceSettings& s) { s.out_name = std::string(120, 'a'); },
       GetParametersStatus::kNameTooLong},
  };
  for (const Case& c : cases) {
    test::FakeUi ui;
    SliceJob job;
    SliceSettings s = ValidSettings();
    c.change(s);
    EXPECT_EQ(GetParameters(s, AlongXSurvey(), job, ui), c.code) << c.name;
    EXPECT_TRUE(job.data_infilenames.empty()) << c.name;
    EXPECT_TRUE(ui.messages.empty()) << c.name;
  }
}

TEST(GetParameters, SingleCellsAreAllowedOnlyAlongTheSliceDirection) {
  const DataFolder data;
  test::FakeUi ui;
  SliceJob job;
  SliceSettings s = ValidSettings();
  s.X_columns = 1;
  // With slices across X a lone column is simply one slice. The zero box asks for the default,
  // which is the cell size.
  s.slice_dir = 0;
  s.box_Xsize = 0;
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  // A single column takes the whole entered extent as its spacing and default box.
  EXPECT_EQ(job.cell_Xsize, 10.0);
  EXPECT_EQ(job.box_Xsize, 10.0);

  // Settings are rebuilt each time because the edits above, and the box written back by
  // GetParameters, would otherwise carry over.
  s = ValidSettings();
  s.Y_rows = 1;
  s.slice_dir = 1;
  EXPECT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  s = ValidSettings();
  s.Z_layers = 1;
  // ValidSettings slices across Z, the one direction in which a single layer is accepted.
  EXPECT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
}

TEST(GetParameters, DerivesCellsAndDefaultBoxesAndWritesThemBack) {
  const DataFolder data;
  test::FakeUi ui;
  SliceJob job;
  SliceSettings s = ValidSettings();
  // Zero and negative boxes both mean "use the cell size".
  s.box_Xsize = 0;
  s.box_Ysize = -3;
  s.box_Zsize = 0;
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  // X and Y place cells on both ends of the extent: 10 / (11 - 1) = 1 and 2 / (5 - 1) = 0.5. Z
  // divides by the full layer count.
  EXPECT_EQ(job.cell_Xsize, 1.0);
  EXPECT_EQ(job.cell_Ysize, 0.5);
  EXPECT_EQ(job.cell_Zsize, 2.0);  // 48 ns over 24 layers: centres 0, 2, ..., 46
  EXPECT_EQ(job.box_Xsize, 1.0);
  EXPECT_EQ(job.box_Ysize, 0.5);
  EXPECT_EQ(job.box_Zsize, 2.0);
  // The settings receive the chosen boxes too, so they show what the job really uses.
  EXPECT_EQ(s.box_Xsize, 1.0f);
  EXPECT_EQ(s.box_Ysize, 0.5f);
  EXPECT_EQ(s.box_Zsize, 2.0f);
  EXPECT_EQ(job.zero_level, 32768.0);
}

TEST(GetParameters, BuildsInputAndOutputNamesFromTheDataDirectory) {
  const DataFolder data;
  test::FakeUi ui;
  SliceJob job;
  SliceSettings s = ValidSettings();
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  ASSERT_EQ(job.num_files, 3);
  EXPECT_EQ(job.data_infilenames,
            (std::vector<std::string>{"C:\\GPR_Data\\\\FILE3.DZT", "C:\\GPR_Data\\\\FILE4.DZT",
                                      "C:\\GPR_Data\\\\FILE5.DZT"}));
  EXPECT_EQ(job.inf_outfilename, "C:\\GPR_Data\\\\grid.INF");
  EXPECT_EQ(job.txt_outfilename, "C:\\GPR_Data\\\\grid");
  EXPECT_EQ(job.pcx_outfilename, "C:\\GPR_Data\\\\grid.PCX");

  // Equal start and end numbers are a valid range of one file. The job is reused, and holding just
  // FILE9 afterwards shows that its earlier three names were replaced and not added to.
  s.first_file = s.last_file = 9;
  // An empty output name is accepted and leaves only the folder prefix and the extension.
  s.out_name = "";
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  EXPECT_EQ(job.data_infilenames, std::vector<std::string>{"C:\\GPR_Data\\\\FILE9.DZT"});
  EXPECT_EQ(job.inf_outfilename, "C:\\GPR_Data\\\\.INF");
  EXPECT_EQ(job.txt_outfilename, "C:\\GPR_Data\\\\");
}

TEST(GetParameters, OptionTextsAreOffOnlyForExactlyFALSE) {
  const DataFolder data;
  test::FakeUi ui;
  SliceJob job;
  SliceSettings s = ValidSettings();
  // The comparison is exact and case-sensitive, so "false" and even an empty text switch the
  // option on.
  s.background_text = "false";
  s.envelope_text = "";
  s.expand_text = "FALSE";
  // The choice counts from 0 and the method from 1, so -1 becomes 0 and 0 becomes 1.
  s.amp_choice = -1;
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  EXPECT_EQ(job.background, 1);
  EXPECT_EQ(job.envelope, 1);
  EXPECT_EQ(job.expand, 0);
  EXPECT_EQ(job.amp_method, 0);
  s.amp_choice = 0;
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  EXPECT_EQ(job.amp_method, 1);
}

TEST(GetParameters, AFailedSubmitLeavesTheJobReset) {
  const DataFolder data;
  test::FakeUi ui;
  SliceJob job;
  SliceSettings s = ValidSettings();
  // The job is filled by a good submission first; otherwise the empty fields checked below would
  // prove nothing.
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kSubmitted);
  s.Z_layers = 0;
  ASSERT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kBadZ);
  EXPECT_EQ(job.num_files, 0);
  EXPECT_TRUE(job.data_infilenames.empty());
  EXPECT_EQ(job.inf_outfilename, "");
}

// The range is checked one file at a time as the names are made: the first
// data file that cannot be opened ends the submission, so a range far
// beyond the files on disk (here 30 million numbers) costs neither memory
// nor time, and is not reported as a success.
TEST(GetParameters, TheFirstDataFileThatCannotBeOpenedEndsTheSubmission) {
  const DataFolder data;  // files 3 to 9
  struct Case {
    const char* what;
    int32_t first, last;
  };
  // Taken before the loop as the baseline for the growth checked at the end.
  const test::PeakMemory memory;
  // The cases stop at different points: file 1 is missing at once, while the other two open 3 to 9
  // and fail at 10. In the last, 10 is also the end of the range, so the final file is checked as
  // well.
  const Case cases[] = {{"thirty million files from 1", 1, 30'000'000},
                        {"thirty million files from 3", 3, 30'000'002},
                        {"one file too many", 3, 10}};
  for (const Case& c : cases) {
    test::FakeUi ui;
    SliceJob job;
    SliceSettings s = ValidSettings();
    s.first_file = c.first;
    s.last_file = c.last;
    EXPECT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kNoDataFile) << c.what;
    EXPECT_EQ(job.num_files, 0) << c.what;
    EXPECT_TRUE(job.data_infilenames.empty()) << c.what;
    EXPECT_TRUE(ui.messages.empty()) << c.what;
  }
  EXPECT_STREQ(Message(GetParametersStatus::kNoDataFile),
               "GetParameters() ERROR: unable to open a data file from the input list.");
  // Thirty million string objects would take hundreds of megabytes, so this limit fails if the
  // name list is built before the files are checked.
  EXPECT_LT(memory.PeakGrowthMb(), 50);
}

TEST(GetParameters, AFolderInAProfilesPlaceCannotBeOpened) {
  test::TempDrives drives;
  // A plain read-only open of a directory succeeds on Linux, so the check must do more than try to
  // open the path. DataFolder is not used because it would put a regular file at this name.
  std::filesystem::create_directories(drives.Drive() / "GPR_Data" / "FILE3.DZT");
  test::FakeUi ui;
  SliceJob job;
  SliceSettings s = ValidSettings();
  EXPECT_EQ(GetParameters(s, AlongXSurvey(), job, ui), GetParametersStatus::kNoDataFile);
}

TEST(GetParameters, MessagesCoverTheTable) {
  const DataFolder data;
  EXPECT_STREQ(Message(GetParametersStatus::kSubmitted),
               "GetParameters(): Input data submission and check successful.");
  EXPECT_STREQ(Message(GetParametersStatus::kFilesReversed),
               "GetParameters() ERROR: the start file number must be less than the end file number.");
  // This status has no text of its own, so a caller gets an empty string, not a null pointer.
  EXPECT_STREQ(Message(GetParametersStatus::kNoMemory), "");
}

}  // namespace
}  // namespace karvel

/*
 * Runs whole slice jobs, from settings through GetParameters and RunSliceJob to the files on disk,
 * and checks the status, the messages shown and what is left behind. The fixture prepares one
 * survey profile, and Submitted turns settings into a job that has passed its checks. RunSliceJob
 * empties the run it is given however it ends, so a job meant to run twice must be copied first.
 * Failures are provoked by removing an input, naming a folder that does not exist, or making the
 * log or the disk refuse writes.
 */
#include "core/slice/slice_run.h"

#include <gtest/gtest.h>

#include "core/slice/job/slice_parameters.h"
#include "slice/slice_test_survey.h"
#include "support/fake_ui.h"
#include "support/full_disk.h"

namespace karvel {
namespace {

SliceSettings Settings() {
  SliceSettings s;
  s.background_text = "TRUE";
  s.envelope_text = "FALSE";
  s.expand_text = "FALSE";
  s.out_name = "run";
  s.start_time = 0;
  s.slice_dir = 2;
  s.amp_choice = 1;
  s.X_first = 0, s.X_last = 3, s.X_columns = 4, s.box_Xsize = 1;
  s.Y_first = 0, s.Y_last = 1, s.Y_rows = 2, s.box_Ysize = 2;
  // Three layers give three TXT files, the number the tests count. The zero box is replaced on
  // submission by the layer spacing, 30 / 3 = 10.
  s.Z_first = 0, s.Z_last = 30, s.Z_layers = 3, s.box_Zsize = 0;
  s.first_file = 1, s.last_file = 1;
  return s;
}

class RunSliceJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::MakeDataFolder(drives_);
    test::WriteTestProfile(data_, 1, test::TestProfile{});
  }
  // Takes a copy because GetParameters writes default boxes back into its settings. EXPECT is used
  // since ASSERT cannot return from a function that has a result.
  SliceJob Submitted(SliceSettings s) {
    SliceJob job;
    EXPECT_EQ(GetParameters(s, test::DataSurvey(), job, ui_), GetParametersStatus::kSubmitted);
    return job;
  }

  test::TempDrives drives_;
  std::filesystem::path data_;
  test::FakeUi ui_;
};

TEST_F(RunSliceJobTest, ACompleteRunWritesEverySliceAndTheInfFileAndReleasesStorage) {
  SliceRun run{.job = Submitted(Settings())};
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kComplete);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ".TXT").size(), 3u);
  EXPECT_NE(test::ReadFileText(data_ / "run.INF"), "<missing>");
  // The run's storage is released on success too, so results have to be read from the files and
  // not from `run` afterwards.
  EXPECT_TRUE(run.volume.empty());
  EXPECT_TRUE(run.cell_info.empty());
  EXPECT_TRUE(run.job.data_infilenames.empty());
}

TEST_F(RunSliceJobTest, EmptyCellsAreReportedAfterAllOutputsAreWritten) {
  SliceSettings s = Settings();
  s.Y_last = 10;  // row 1 lies far from the profile
  SliceRun run{.job = Submitted(s)};
  // Empty cells do not stop the outputs; they only change the status and add one message.
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kEmptyCells);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "\nVolume cells were empty. See INF file.\n");
  EXPECT_EQ(ui_.messages[0].title, "Tomogrid Error");
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ".TXT").size(), 3u);
  // Row 1 is centred at Y 10 and its box of 2 reaches back only to 9, so all its 4 columns * 3
  // layers = 12 cells stay empty.
  EXPECT_NE(test::ReadFileText(data_ / "run.INF").find("12 volume cells were empty:"), std::string::npos);
}

TEST_F(RunSliceJobTest, AFailingVolumeShowsTheEngineMessageAndWritesNothing) {
  // Submission checks only the DZT files, so the job is still accepted and the missing MRK file is
  // first noticed while the volume is made.
  std::filesystem::remove(data_ / "FILE1.MRK");
  SliceRun run{.job = Submitted(Settings())};
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kFailed);
  // The reader's own message comes first, then that of the step which called it.
  EXPECT_EQ(ui_.MessageTexts(), (std::vector<std::string>{"\nGetMrkData() Error: Unable to open MRK file.\n",
                                                          "\nGenerateSlices() ERROR: Problem getting MRK data.\n"}));
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".TXT").empty());
  EXPECT_EQ(test::ReadFileText(data_ / "run.INF"), "<missing>");
  EXPECT_TRUE(run.file.tick_tracenum.empty());
  EXPECT_TRUE(run.volume.empty());
}

TEST_F(RunSliceJobTest, AnUnwritableSliceFileIsReported) {
  SliceSettings s = Settings();
  // Submission builds this name without opening it, so the absent folder only matters once the
  // finished volume is saved.
  s.out_name = "missing\\run";
  SliceRun run{.job = Submitted(s)};
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kFailed);
  EXPECT_EQ(ui_.MessageTexts(),
            std::vector<std::string>{"\nSaveTomogridData() ERROR: Unable to open output TXT file.\n"});
  EXPECT_TRUE(run.volume.empty());
}

// A log cut short leaves the slices whole; both it and empty cells end the
// run "with errors", the log's fault outranking the cells'.
TEST_F(RunSliceJobTest, ALogCutShortIsTheOutcomeEvenWithEmptyCells) {
  // /dev/full can be opened, but every write to it fails with "no space left", so the log breaks
  // while the data folder stays writable.
  std::filesystem::create_symlink("/dev/full", drives_.Drive() / "GPR_OUTPUT" / "output.txt");
  SliceSettings s = Settings();
  s.Y_last = 10;  // empty cells as well
  SliceRun run{.job = Submitted(s)};
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kLogIncomplete);
  // Both messages are shown, the log's first, although only one status can be returned.
  EXPECT_EQ(ui_.MessageTexts(),
            (std::vector<std::string>{"\nGenerateSlices() WARNING: The diagnostic log c:\\GPR_OUTPUT\\output.txt could "
                                      "not be written in full.\n",
                                      "\nVolume cells were empty. See INF file.\n"}));
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ".TXT").size(), 3u);
  EXPECT_NE(test::ReadFileText(data_ / "run.INF"), "<missing>");
  EXPECT_STREQ(Message(SliceRunStatus::kLogIncomplete), "Tomogrid returned with errors.");
}

TEST_F(RunSliceJobTest, AStoppedRunWritesAndShowsNothing) {
  SliceRun run{.job = Submitted(Settings())};
  // The last argument is the progress callback; returning false asks the run to stop. Stopping is
  // not an error, so there is no message and the status text is empty.
  EXPECT_EQ(RunSliceJob(run, ui_, {}, [](int, int, const std::string&) { return false; }), SliceRunStatus::kStopped);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".TXT").empty());
  EXPECT_EQ(test::ReadFileText(data_ / "run.INF"), "<missing>");
  EXPECT_TRUE(run.volume.empty());
  EXPECT_STREQ(Message(SliceRunStatus::kStopped), "");
  EXPECT_STREQ(Message(SliceRunStatus::kComplete), "Tomogrid is complete");
}

TEST_F(RunSliceJobTest, TwoRunsOfOneSubmittedJobWriteTheSameFiles) {
  const SliceJob submitted = Submitted(Settings());
  SliceRun first{.job = submitted};
  EXPECT_EQ(RunSliceJob(first, ui_), SliceRunStatus::kComplete);
  // An empty ending matches every file name, so the inputs are compared along with the slices and
  // the INF.
  const auto before = test::ReadFilesEndingIn(data_, "");
  // `first` has had its file names cleared by its run, so the second run starts from the untouched
  // submitted job.
  SliceRun second{.job = submitted};
  EXPECT_EQ(RunSliceJob(second, ui_), SliceRunStatus::kComplete);
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ""), before);
  EXPECT_EQ(submitted.data_infilenames.size(), 1u);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// A run whose outputs meet a full disk reports the write failure and ends
// failed (the form then says "Tomogrid returned with errors."), and
// leaves no cut-short slice or INF file behind.
TEST_F(RunSliceJobTest, ARunIntoAFullDiskReportsTheFailureAndLeavesNoHalfFiles) {
  test::FullDisk disk(data_);
  test::WriteTestProfile(data_, 1, test::TestProfile{});  // again, on the disk's own file system
  SliceRun run{.job = Submitted(Settings())};
  // Filled only after the profile is written and the job submitted, so the first thing to run out
  // of space is the saving of the slices.
  disk.Fill();
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kFailed) << disk.How();
  // The slices fail first and that ends the saving, so there is one message and none about the
  // INF.
  ASSERT_EQ(ui_.messages.size(), 1u) << disk.How();
  EXPECT_EQ(ui_.messages[0].title, "Tomogrid Error");
  EXPECT_EQ(ui_.messages[0].text, "\nSaveTomogridData() ERROR: Problem saving TXT data.\n");
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".TXT").empty());
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".INF").empty());
  EXPECT_TRUE(run.volume.empty());
}

}  // namespace
}  // namespace karvel

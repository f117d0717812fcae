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
  SliceJob Submitted(SliceSettings s) {
    SliceJob job;
    EXPECT_EQ(GetParameters(s, test::DataSurvey(), job, ui_), 0);
    return job;
  }

  test::TempDrives drives_;
  std::filesystem::path data_;
  test::FakeUi ui_;
};

TEST_F(RunSliceJobTest, ACompleteRunWritesEverySliceAndTheInfFileAndReleasesStorage) {
  SliceRun run{.job = Submitted(Settings())};
  int flag = 0;
  RunSliceJob(run, flag, ui_);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ".TXT").size(), 3u);
  EXPECT_NE(test::ReadFileText(data_ / "run.INF"), "<missing>");
  EXPECT_TRUE(run.volume.empty());
  EXPECT_TRUE(run.cell_info.empty());
  EXPECT_TRUE(run.job.data_infilenames.empty());
}

TEST_F(RunSliceJobTest, EmptyCellsAreReportedAfterAllOutputsAreWritten) {
  SliceSettings s = Settings();
  s.Y_last = 10;  // row 1 lies far from the profile
  SliceRun run{.job = Submitted(s)};
  int flag = 0;
  RunSliceJob(run, flag, ui_);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "\nVolume cells were empty. See INF file.\n");
  EXPECT_EQ(ui_.messages[0].title, "Tomogrid Error");
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ".TXT").size(), 3u);
  EXPECT_NE(test::ReadFileText(data_ / "run.INF").find("12 volume cells were empty:"), std::string::npos);
}

TEST_F(RunSliceJobTest, AFailingVolumeShowsTheEngineMessageAndWritesNothing) {
  std::filesystem::remove(data_ / "FILE1.MRK");
  SliceRun run{.job = Submitted(Settings())};
  int flag = 0;
  RunSliceJob(run, flag, ui_);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ui_.MessageTexts(), (std::vector<std::string>{"\nGetMrkData() Error: Unable to open MRK file.\n",
                                                          "\nGenerateSlices() ERROR: Problem getting MRK data.\n"}));
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".TXT").empty());
  EXPECT_EQ(test::ReadFileText(data_ / "run.INF"), "<missing>");
  EXPECT_TRUE(run.file.tick_tracenum.empty());
  EXPECT_TRUE(run.volume.empty());
}

TEST_F(RunSliceJobTest, AnUnwritableSliceFileIsReported) {
  SliceSettings s = Settings();
  s.out_name = "missing\\run";
  SliceRun run{.job = Submitted(s)};
  int flag = 0;
  RunSliceJob(run, flag, ui_);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ui_.MessageTexts(),
            std::vector<std::string>{"\nSaveTomogridData() ERROR: Unable to open output TXT file.\n"});
  EXPECT_TRUE(run.volume.empty());
}

TEST_F(RunSliceJobTest, TwoRunsOfOneSubmittedJobWriteTheSameFiles) {
  const SliceJob submitted = Submitted(Settings());
  SliceRun first{.job = submitted};
  int flag = 0;
  RunSliceJob(first, flag, ui_);
  const auto before = test::ReadFilesEndingIn(data_, "");
  SliceRun second{.job = submitted};
  RunSliceJob(second, flag, ui_);
  EXPECT_EQ(test::ReadFilesEndingIn(data_, ""), before);
  EXPECT_EQ(submitted.data_infilenames.size(), 1u);
  EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// A run whose outputs meet a full disk reports the write failure and sets
// the error flag (the form then says "Tomogrid returned with errors."), and
// leaves no cut-short slice or INF file behind.
TEST_F(RunSliceJobTest, ARunIntoAFullDiskReportsTheFailureAndLeavesNoHalfFiles) {
  test::FullDisk disk(data_);
  test::WriteTestProfile(data_, 1, test::TestProfile{});  // again, on the disk's own file system
  SliceRun run{.job = Submitted(Settings())};
  disk.Fill();
  int flag = 0;
  RunSliceJob(run, flag, ui_);
  EXPECT_EQ(flag, 1) << disk.How();
  ASSERT_EQ(ui_.messages.size(), 1u) << disk.How();
  EXPECT_EQ(ui_.messages[0].title, "Tomogrid Error");
  EXPECT_EQ(ui_.messages[0].text, "\nSaveTomogridData() ERROR: Problem saving TXT data.\n");
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".TXT").empty());
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".INF").empty());
  EXPECT_TRUE(run.volume.empty());
}

}  // namespace
}  // namespace karvel

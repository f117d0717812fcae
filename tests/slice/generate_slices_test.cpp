#include "core/slice/generate_slices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/slice/input/run_storage.h"
#include "core/slice/job/memory_estimate.h"
#include "core/slice/job/slice_parameters.h"
#include "slice/slice_test_survey.h"
#include "support/fake_ui.h"
#include "support/full_disk.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// One profile along X with 33 traces at x = i / 8 m (marks at traces 0 and 32,
// x 0 and 4), y 0, 16 samples over 30 ns (2 ns apart).
test::TestProfile EighthMetreProfile() {
  test::TestProfile profile;
  profile.traces = 33;
  profile.marks = {0, 32};
  profile.xyz = {{0, 0, 0}, {4, 0, 0}};
  return profile;
}

// Horizontal slices over X 0..4 m (5 columns, box 0.5), Y 0..1 (2 rows, box 1),
// one layer covering every sample; samples as they are, no background removal.
SliceSettings PlainSettings() {
  SliceSettings s;
  s.background_text = "FALSE";
  s.envelope_text = "FALSE";
  s.expand_text = "FALSE";
  s.out_name = "grid";
  s.start_time = 0;
  s.slice_dir = 2;
  s.amp_choice = -1;
  s.X_first = 0, s.X_last = 4, s.X_columns = 5, s.box_Xsize = 0.5f;
  s.Y_first = 0, s.Y_last = 1, s.Y_rows = 2, s.box_Ysize = 1;
  s.Z_first = 0, s.Z_last = 32, s.Z_layers = 1, s.box_Zsize = 32;
  s.first_file = 1, s.last_file = 1;
  return s;
}

class GenerateSlicesTest : public ::testing::Test {
 protected:
  void SetUp() override { data_ = test::MakeDataFolder(drives_); }

  // Submits `settings` and generates the volume.
  GenerateSlicesStatus Generate(SliceSettings settings) {
    EXPECT_EQ(GetParameters(settings, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
    return GenerateSlices(run_, ui_);
  }
  uint16_t Volume(int c, int r, int k) const { return run_.volume[CellIndex(run_.job, c, r, k)]; }

  test::TempDrives drives_;
  std::filesystem::path data_;
  test::FakeUi ui_;
  SliceRun run_;
};

TEST_F(GenerateSlicesTest, BoxesAreClosedBelowAndOpenAbove) {
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int trace, int) { return static_cast<uint16_t>(1000 + 10 * trace); };
  test::WriteTestProfile(data_, 1, profile);
  ASSERT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kDone);
  // Column 0 spans [-0.25, 0.25): traces 0 and 1. Column 1 spans [0.75, 1.25):
  // traces 6 to 9, the trace at 1.25 belongs to column 2.
  EXPECT_EQ(Volume(0, 0, 0), 1005);
  EXPECT_EQ(Volume(1, 0, 0), 1075);
  EXPECT_EQ(Volume(2, 0, 0), 1155);
  // Row 1 spans [0.5, 1.5) in Y: no trace, so its cells are empty and keep
  // zero amplitude.
  EXPECT_EQ(Volume(1, 1, 0), 32768);
  EXPECT_EQ(run_.results.num_empty_cells, 5);
  EXPECT_EQ(run_.results.min_amp, 1005);
  EXPECT_EQ(run_.results.max_amp, 1310);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(GenerateSlicesTest, EmptyBoxesAreLoggedWithTheirBounds) {
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  SliceSettings s = PlainSettings();
  s.X_columns = 2;
  s.X_last = 1;
  s.Y_last = 20;
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(test::ReadFileText(drives_.Drive() / "GPR_OUTPUT" / "output.txt"),
            "Search boxes without traces, per profile (columns and rows from 0):\r\n"
            "col = 0, row = 1\r\n"
            "stack_count = 0, x = 0, x1 = -0.25, x2 = 0.25, y = 20, y1 = 19.5, y2 = 20.5\r\n"
            "col = 1, row = 1\r\n"
            "stack_count = 0, x = 1, x1 = 0.75, x2 = 1.25, y = 20, y1 = 19.5, y2 = 20.5\r\n");
}

// Two files over a 2 x 2 grid of boxes: the first fills row 0, the second
// only column 0 of row 1.
TEST_F(GenerateSlicesTest, ASummaryLogCountsEachFilesEmptyBoxesInALine) {
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  test::TestProfile second = EighthMetreProfile();
  second.xyz = {{0, 20, 0}, {0.5, 20, 0}};
  test::WriteTestProfile(data_, 2, second);
  SliceSettings s = PlainSettings();
  s.X_columns = 2;
  s.X_last = 1;
  s.Y_last = 20;
  s.last_file = 2;
  run_.log_detail = SliceLogDetail::kSummary;
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(test::ReadFileText(drives_.Drive() / "GPR_OUTPUT" / "output.txt"),
            "Search boxes without traces, per profile (columns and rows from 0):\r\n" + run_.job.data_infilenames[0] +
                ": 2 of 4 search boxes without traces\r\n" + run_.job.data_infilenames[1] +
                ": 3 of 4 search boxes without traces\r\n");
}

TEST_F(GenerateSlicesTest, WithoutALogAnEarlierRunsLogIsLeftAsItIs) {
  const std::filesystem::path log = drives_.Drive() / "GPR_OUTPUT" / "output.txt";
  test::WriteFileText(log, "an earlier run's log\r\n");
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  run_.log_detail = SliceLogDetail::kNone;
  ASSERT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kDone);
  EXPECT_EQ(test::ReadFileText(log), "an earlier run's log\r\n");
  EXPECT_EQ(run_.results.num_empty_cells, 5);
}

TEST_F(GenerateSlicesTest, ALongerLogOfAnEarlierRunIsEmptiedFirst) {
  const std::filesystem::path log = drives_.Drive() / "GPR_OUTPUT" / "output.txt";
  test::WriteFileText(log, std::string(100000, '#'));
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  ASSERT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kDone);
  const std::string text = test::ReadFileText(log);
  EXPECT_EQ(text.find('#'), std::string::npos) << text.size() << " bytes";
  EXPECT_TRUE(text.starts_with("Search boxes without traces")) << text;
  EXPECT_TRUE(text.ends_with("y = 1, y1 = 0.5, y2 = 1.5\r\n")) << text;
}

TEST_F(GenerateSlicesTest, ALogThatCannotBeWrittenInFullIsReportedAndTheVolumeKept) {
  // Every write to the log fails as on a full disk.
  std::filesystem::create_symlink("/dev/full", drives_.Drive() / "GPR_OUTPUT" / "output.txt");
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int trace, int) { return static_cast<uint16_t>(1000 + 10 * trace); };
  test::WriteTestProfile(data_, 1, profile);
  ASSERT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kLogIncomplete);
  EXPECT_EQ(Volume(0, 0, 0), 1005);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text,
            "\nGenerateSlices() WARNING: The diagnostic log c:\\GPR_OUTPUT\\output.txt could not be written in "
            "full.\n");
  EXPECT_EQ(ui_.messages[0].title, "Tomogrid Error");
}

TEST_F(GenerateSlicesTest, WithoutTheLogFolderTheRunGoesOnWithoutALog) {
  std::filesystem::remove_all(drives_.Drive() / "GPR_OUTPUT");
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  ASSERT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kDone);
  EXPECT_FALSE(std::filesystem::exists(drives_.Drive() / "GPR_OUTPUT"));
}

TEST_F(GenerateSlicesTest, SampleTimesStartAtTheStartTime) {
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int, int d) { return static_cast<uint16_t>(100 * d + 50); };
  test::WriteTestProfile(data_, 1, profile);
  SliceSettings s = PlainSettings();
  // 2 ns per sample from -2 ns: sample 1 lies at 0 ns, the only one in [-1, 1).
  s.start_time = -2;
  s.Z_first = 0, s.Z_last = 2, s.box_Zsize = 2;
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(Volume(0, 0, 0), 150);
  EXPECT_EQ(run_.file.ns_per_sample, 2.0);
}

TEST_F(GenerateSlicesTest, AStartTimeBeyondTheWindowBecomesTheWindow) {
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  SliceSettings s = PlainSettings();
  s.start_time = -500;
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(run_.job.start_time, 30.0);
}

TEST_F(GenerateSlicesTest, OverlappingLayerBoxesCountASampleInEachLayer) {
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int, int d) { return static_cast<uint16_t>(100 * d); };
  test::WriteTestProfile(data_, 1, profile);
  SliceSettings s = PlainSettings();
  s.Z_first = 0, s.Z_last = 8, s.Z_layers = 2, s.box_Zsize = 8;  // centres 0 and 4
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  // Layer 0 takes samples at 0 and 2 ns, layer 1 those at 0, 2, 4 and 6 ns.
  EXPECT_EQ(run_.cell_info[CellIndex(run_.job, 0, 0, 0)].count, 2.0f);
  EXPECT_EQ(run_.cell_info[CellIndex(run_.job, 0, 0, 1)].count, 4.0f);
  EXPECT_EQ(Volume(0, 0, 0), 50);
  EXPECT_EQ(Volume(0, 0, 1), 150);
}

TEST_F(GenerateSlicesTest, SquareOfTheFullSwingIsClampedWhenAdded) {
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int trace, int) { return static_cast<uint16_t>(trace < 16 ? 0 : 32768); };
  test::WriteTestProfile(data_, 1, profile);
  SliceSettings s = PlainSettings();
  s.amp_choice = 1;  // square
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(Volume(0, 0, 0), 65535);  // (0 - 32768)^2 / 16384 = 65536
  EXPECT_EQ(Volume(4, 0, 0), 0);
  // With an amplitude method, empty cells are 0.
  EXPECT_EQ(Volume(0, 1, 0), 0);
}

TEST_F(GenerateSlicesTest, ExpansionStretchesNonEmptyCellsAndLeavesEqualOnesAlone) {
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int trace, int) { return static_cast<uint16_t>(trace < 16 ? 1000 : 3000); };
  test::WriteTestProfile(data_, 1, profile);
  SliceSettings s = PlainSettings();
  s.expand_text = "TRUE";
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(Volume(0, 0, 0), 0);
  EXPECT_EQ(Volume(4, 0, 0), 65535);
  EXPECT_EQ(Volume(0, 1, 0), 32768);  // empty cells keep the fill value
  EXPECT_EQ(run_.results.min_amp, 1000);      // statistics from before the stretch
  EXPECT_EQ(run_.results.max_amp, 3000);

  profile.sample = [](int, int) { return static_cast<uint16_t>(1234); };
  test::WriteTestProfile(data_, 1, profile);
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(Volume(0, 0, 0), 1234);
}

TEST_F(GenerateSlicesTest, UnroundedCellValuesAreKeptOnRequestFromBeforeRoundingAndExpansion) {
  test::TestProfile profile = EighthMetreProfile();
  profile.sample = [](int trace, int) { return static_cast<uint16_t>(1000 + trace % 2); };
  test::WriteTestProfile(data_, 1, profile);
  SliceSettings s = PlainSettings();
  s.expand_text = "TRUE";
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_TRUE(run_.cell_values.empty());  // not asked for: nothing held
  const LargeVector<uint16_t> plain = run_.volume;

  run_ = SliceRun{};
  run_.keep_cell_values = true;
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(run_.volume, plain);  // the 16-bit volume is the same either way
  ASSERT_EQ(run_.cell_values.size(), run_.volume.size());
  const auto value = [&](int c, int r) { return run_.cell_values[CellIndex(run_.job, c, r, 0)]; };
  EXPECT_FLOAT_EQ(value(0, 0), 1000.5f);  // traces 0 and 1
  EXPECT_FLOAT_EQ(value(4, 0), 3001.0f / 3);  // traces 30 to 32
  EXPECT_TRUE(std::isnan(value(0, 1)));  // no profile in row 1
  EXPECT_EQ(run_.results.min_amp, 1000);  // rounded 1000.33: the volume itself is stretched
  FreeSliceRun(run_);
  EXPECT_EQ(run_.cell_values.size(), 10u);  // a result of the run, as its figures
}

TEST_F(GenerateSlicesTest, NoTraceInAnyBoxLeavesEveryCellEmpty) {
  test::TestProfile profile = EighthMetreProfile();
  profile.xyz = {{100, 100, 0}, {104, 100, 0}};
  test::WriteTestProfile(data_, 1, profile);
  ASSERT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kDone);
  EXPECT_EQ(run_.results.num_empty_cells, 10);
  EXPECT_EQ(run_.results.min_amp, 65536);
  EXPECT_EQ(run_.results.max_amp, 0);
}

TEST_F(GenerateSlicesTest, SamplesFromSeveralFilesMeetInTheSameCells) {
  test::TestProfile first = EighthMetreProfile();
  first.sample = [](int, int) { return static_cast<uint16_t>(1000); };
  test::TestProfile second = EighthMetreProfile();
  second.sample = [](int, int) { return static_cast<uint16_t>(2000); };
  second.xyz = {{0, 0.25, 0}, {4, 0.25, 0}};
  test::WriteTestProfile(data_, 1, first);
  test::WriteTestProfile(data_, 2, second);
  SliceSettings s = PlainSettings();
  s.last_file = 2;
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  EXPECT_EQ(Volume(2, 0, 0), 1500);
  EXPECT_TRUE(run_.file.grid.empty());  // each file's storage is released after it
  EXPECT_TRUE(run_.file.trace_Xval.empty());
  EXPECT_TRUE(run_.file.tick_tracenum.empty());
}

TEST_F(GenerateSlicesTest, BackgroundRemovalTakesOutTheMeanTrace) {
  test::TestProfile profile = EighthMetreProfile();
  // Every trace carries the same ringing of +5000 on the first samples, and
  // trace 8 (x = 1 m) a reflection of +800 on top of it.
  profile.sample = [](int trace, int d) {
    return static_cast<uint16_t>(32768 + (d < 4 ? 5000 : 0) + (trace == 8 ? 800 : 0));
  };
  test::WriteTestProfile(data_, 1, profile);
  SliceSettings s = PlainSettings();
  s.background_text = "TRUE";
  ASSERT_EQ(Generate(s), GenerateSlicesStatus::kDone);
  // Box of column 1 averages traces 6 to 9; the ringing is gone.
  EXPECT_NEAR(Volume(1, 0, 0), 32768 + 200 - 800.0 / 33, 1);
  EXPECT_NEAR(Volume(3, 0, 0), 32768 - 800.0 / 33, 1);
}

struct FailureCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> damage;
  GenerateSlicesStatus code;
  std::vector<std::string> messages;
};

TEST_F(GenerateSlicesTest, FailuresEndTheRunWithTheirCodesAndMessages) {
  const FailureCase cases[] = {
      {"missing data file",
       [](const auto& d) { std::filesystem::remove(d / "FILE1.DZT"); },
       GenerateSlicesStatus::kFileTypeFailed,
       {"\nGetGprFileType() ERROR opening input GPR file: file or path name not found.\n"}},
      {"unrecognised data file",
       [](const auto& d) { test::WriteFileText(d / "FILE1.DZT", std::string(4000, 'x')); },
       GenerateSlicesStatus::kUnknownFormat,
       {}},
      {"missing mark file",
       [](const auto& d) { std::filesystem::remove(d / "FILE1.MRK"); },
       GenerateSlicesStatus::kMrkFailed,
       {"\nGetMrkData() Error: Unable to open MRK file.\n"}},
      {"short coordinate file",
       [](const auto& d) { test::WriteFileText(d / "FILE1.XYZ", "2\n0 0 0\n"); },
       GenerateSlicesStatus::kXyzFailed,
       {"\nGetXyzData() Error: EOF reached or error before all values retreived.\n"}},
      {"one coordinate record less than marks",
       [](const auto& d) { test::WriteFileText(d / "FILE1.MRK", "3\n0\n10\n32\n"); },
       GenerateSlicesStatus::kXyzCountMismatch,
       {}},
      {"marks out of order",
       [](const auto& d) { test::WriteFileText(d / "FILE1.MRK", "2\n32\n0\n"); },
       GenerateSlicesStatus::kSplineFailed,
       {"\nSplineXyzData() ERROR: Marked trace numbers not in proper order.\n"}},
  };
  for (const FailureCase& c : cases) {
    test::WriteTestProfile(data_, 1, EighthMetreProfile());
    SliceSettings settings = PlainSettings();
    ASSERT_EQ(GetParameters(settings, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted) << c.name;
    c.damage(data_);  // after Submit Input, which checks that the data file opens
    ui_.messages.clear();
    EXPECT_EQ(GenerateSlices(run_, ui_), c.code) << c.name;
    EXPECT_EQ(ui_.MessageTexts(), c.messages) << c.name;
    for (const test::ShownMessage& m : ui_.messages) EXPECT_EQ(m.title, "Tomogrid Error") << c.name;
  }
}

// Files are made ready while the files before them are stacked: the next
// file's grid is read, and the positions of the next two are worked out.
// What they report still waits until the run reaches the file.
TEST_F(GenerateSlicesTest, ALaterFilesFailureIsReportedWhenTheRunReachesIt) {
  struct LaterFailure {
    FailureCase failure;
    int file;  // the damaged one, of four
  };
  const auto missingMarks = [](int file) {
    return [file](const std::filesystem::path& d) {
      std::filesystem::remove(d / ("FILE" + std::to_string(file) + ".MRK"));
    };
  };
  const auto marksOutOfOrder = [](int file) {
    return [file](const std::filesystem::path& d) {
      test::WriteFileText(d / ("FILE" + std::to_string(file) + ".MRK"), "2\n32\n0\n");
    };
  };
  const std::string noMarks = "\nGetMrkData() Error: Unable to open MRK file.\n";
  const std::string disorder = "\nSplineXyzData() ERROR: Marked trace numbers not in proper order.\n";
  const LaterFailure cases[] = {
      {{"missing mark file, second file", missingMarks(2), GenerateSlicesStatus::kMrkFailed, {noMarks}}, 2},
      {{"marks out of order, second file", marksOutOfOrder(2), GenerateSlicesStatus::kSplineFailed, {disorder}}, 2},
      {{"missing mark file, third file", missingMarks(3), GenerateSlicesStatus::kMrkFailed, {noMarks}}, 3},
      {{"marks out of order, fourth file", marksOutOfOrder(4), GenerateSlicesStatus::kSplineFailed, {disorder}}, 4},
      {{"traces short of the marks, fourth file",
        [](const std::filesystem::path& d) {
          test::TestProfile shorter = EighthMetreProfile();
          shorter.traces = 20;
          test::WriteTestProfile(d, 4, shorter);
          test::WriteFileText(d / "FILE4.MRK", "2\n0\n32\n");
        },
        GenerateSlicesStatus::kSplineFailed,
        {"\nSplineXyzData() ERROR: Marked trace numbers outside of data trace numbers.\n"}},
       4},
  };
  for (const LaterFailure& later : cases) {
    const FailureCase& c = later.failure;
    for (int file = 1; file <= 4; ++file) test::WriteTestProfile(data_, file, EighthMetreProfile());
    SliceSettings settings = PlainSettings();
    settings.last_file = 4;
    ASSERT_EQ(GetParameters(settings, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted) << c.name;
    c.damage(data_);
    ui_.messages.clear();
    std::vector<std::size_t> shownBeforeFile;
    const ProgressFn progress = [&](int, int, const std::string&) {
      shownBeforeFile.push_back(ui_.messages.size());
      return true;
    };
    EXPECT_EQ(GenerateSlices(run_, ui_, StackFileFn{}, progress), c.code) << c.name;
    EXPECT_EQ(shownBeforeFile, std::vector<std::size_t>(static_cast<std::size_t>(later.file), 0)) << c.name;
    EXPECT_EQ(ui_.MessageTexts(), c.messages) << c.name;
    // The files before it were stacked before the run stopped: the same
    // profile each time, each adding the 8 samples of the layer's box
    // (-16 to 16 ns) to the same cell.
    EXPECT_EQ(run_.cell_info[CellIndex(run_.job, 0, 0, 0)].count, 8.0f * static_cast<float>(later.file - 1)) << c.name;
  }
}

TEST_F(GenerateSlicesTest, AJobTheMemoryCannotHoldIsRefusedBeforeAnythingIsAllocated) {
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  SliceSettings settings = PlainSettings();
  ASSERT_EQ(GetParameters(settings, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
  // 10^12 cells: ten bytes each, far beyond any machine this runs on.
  run_.job.X_columns = 100000, run_.job.Y_rows = 100000, run_.job.Z_layers = 100;
  ui_.messages.clear();
  const test::PeakMemory peak;
  EXPECT_EQ(GenerateSlices(run_, ui_), GenerateSlicesStatus::kNoVolume);
  EXPECT_LT(peak.PeakGrowthMb(), 50);
  EXPECT_TRUE(run_.volume.empty());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("\nThe job needs about 10000.0 GB of memory (volume 2000.0 GB, cell sums 8000.0 GB, "
                                       "profiles 0.0 GB), but ",
                                       0),
            0u)
      << ui_.messages[0].text;
  EXPECT_NE(ui_.messages[0].text.find(" are available. Slice the survey in tiles"), std::string::npos);
}

TEST(SliceMemory, AJobIsRefusedOnlyWhenItsStorageExceedsWhatIsAvailable) {
  SliceRun run;
  run.job.X_columns = 1000, run.job.Y_rows = 1000, run.job.Z_layers = 100;  // 10^8 cells
  SliceMemory need = EstimateSliceMemory(run);
  EXPECT_EQ(need.volume, 200000000u);
  EXPECT_EQ(need.cellSums, 800000000u);
  run.keep_cell_values = true;
  need = EstimateSliceMemory(run);
  EXPECT_EQ(need.volume, 600000000u) << "the unrounded cells as well";
  EXPECT_EQ(MemoryShortfall(need, need.Total()), "");
  EXPECT_EQ(MemoryShortfall(need, need.Total() - 1).rfind("The job needs about 1.4 GB of memory", 0), 0u);
  EXPECT_GT(MemoryAvailable(), 0u);
}

// The profiles' share is counted from the samples a file holds, not its
// bytes: an 8-bit file's grid is twice its samples' bytes.
TEST_F(GenerateSlicesTest, TheMemoryEstimateCountsTwoGridsAndRunningSumsOfTheLargestFile) {
  test::TestProfile small = EighthMetreProfile(), large = EighthMetreProfile();
  large.traces = 65;
  large.marks = {0, 64};
  test::WriteTestProfile(data_, 1, small);
  test::WriteTestProfile(data_, 2, large);
  SliceSettings settings = PlainSettings();
  settings.last_file = 2;
  ASSERT_EQ(GetParameters(settings, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
  // 65 traces of 16 samples: two 2-byte grids and 4-byte running sums.
  EXPECT_EQ(EstimateSliceMemory(run_).profiles, 65u * 16u * 8u);
  // A file that is no radar data counts a value per byte.
  test::WriteFileText(data_ / "FILE2.DZT", std::string(5000, 'x'));
  EXPECT_EQ(EstimateSliceMemory(run_).profiles, 5000u * 8u);
}

TEST_F(GenerateSlicesTest, ADataFileOfACurrentUnitStopsTheRunAndIsNamed) {
  test::WriteTestProfile(data_, 1, EighthMetreProfile());
  // rh_data_offset 128: the scans would begin at byte 131072, not after the header.
  std::string bytes = test::ReadFileText(data_ / "FILE1.DZT");
  bytes[2] = static_cast<char>(128);
  bytes[3] = 0;
  test::WriteFileText(data_ / "FILE1.DZT", bytes);
  EXPECT_EQ(Generate(PlainSettings()), GenerateSlicesStatus::kFileTypeFailed);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].title, "Tomogrid Error");
  const std::string& text = ui_.messages[0].text;
  EXPECT_NE(text.find("FILE1.DZT: its scans follow an extended header"), std::string::npos) << text;
  EXPECT_NE(text.find("Convert it first (Rename and Convert, or karvel-cli convert)."), std::string::npos) << text;
}

TEST(GenerateSlicesMessage, CoversTheTable) {
  EXPECT_STREQ(Message(GenerateSlicesStatus::kXyzCountMismatch),
               "GenerateSlices() ERROR: Number of XYZ records != to number of marked traces.");
  EXPECT_STREQ(Message(GenerateSlicesStatus::kFillFailed),
               "GenerateSlices() ERROR: Problem filling the cells between the lines.");
  EXPECT_STREQ(Message(GenerateSlicesStatus::kStopped), "");
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// A DT1 file's trace count comes from its HD file. A 4 KB DT1 whose HD
// declares 2^31 - 1 traces, with marks out to the last of them, must not
// size the run's arrays or grid from the declaration: the count is held to
// the traces the data file holds, and the marks beyond it are refused.
TEST_F(GenerateSlicesTest, ADt1TraceCountBeyondTheDataFileIsHeldToTheFile) {
  test::TestProfile profile = EighthMetreProfile();
  profile.marks = {0, 2147483646};
  test::WriteTestProfile(data_, 1, profile);
  test::Dt1Fixture dt1;
  dt1.samples = 16;
  dt1.traces = 25;  // 25 traces of 128 + 32 bytes: 4000 bytes
  test::WriteDt1Fixture(data_ / "FILE1.DT1", dt1);
  test::HdFixture hd;
  hd.num_traces = 2147483647;
  hd.num_samples = 16;
  test::WriteFileText(data_ / "FILE1.HD", test::HdFileText(hd));

  SliceSettings settings = PlainSettings();
  EXPECT_EQ(GetParameters(settings, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
  run_.job.data_infilenames[0] = "c:\\GPR_Data\\FILE1.DT1";
  const test::PeakMemory memory;
  EXPECT_EQ(GenerateSlices(run_, ui_), GenerateSlicesStatus::kSplineFailed);
  EXPECT_EQ(run_.file.num_traces, 25);
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_EQ(ui_.messages.back().text, "\nSplineXyzData() ERROR: Marked trace numbers outside of data trace numbers.\n");
  EXPECT_LT(memory.PeakGrowthMb(), 50);
  FreeSliceRun(run_);
}

}  // namespace
}  // namespace karvel

// Slice runs with a processing chain: the chain runs on every profile's grid
// before stacking, one scale for the survey, refusals before any output.
#include <gtest/gtest.h>

#include <cmath>

#include "core/slice/generate_slices.h"
#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/slice/log/slice_summary.h"
#include "core/viewer/slice_set.h"
#include "slice/slice_test_survey.h"
#include "support/fake_ui.h"

namespace karvel {
namespace {

// Two profiles along X, at Y = 0 and Y = 1; rows of 1 m boxes keep them
// apart. Samples as they are, no background removal.
SliceSettings Settings(const std::string& processing) {
  // Z_layers = 2 gives each cell column two layers, and slice_dir = 2 cuts the volume into slices
  // along Z. Background, envelope and expansion are off, so changes to the amplitudes come from
  // the processing text.
  SliceSettings s;
  s.background_text = "FALSE";
  s.envelope_text = "FALSE";
  s.expand_text = "FALSE";
  s.out_name = "proc";
  s.start_time = 0;
  s.slice_dir = 2;
  s.amp_choice = -1;
  s.X_first = 0, s.X_last = 3, s.X_columns = 4, s.box_Xsize = 1;
  s.Y_first = 0, s.Y_last = 1, s.Y_rows = 2, s.box_Ysize = 1;
  s.Z_first = 0, s.Z_last = 30, s.Z_layers = 2, s.box_Zsize = 0;
  s.first_file = 1, s.last_file = 2;
  s.processing = processing;
  return s;
}

// An offset of 1000 and, at sample 5, a reflection of `reflection`.
test::TestProfile Profile(double y, int reflection) {
  test::TestProfile profile;
  profile.sample = [reflection](int, int sample) {
    // 32768 is the zero level of the unsigned samples. Even the largest reflection used, 4000,
    // gives 37768, which fits 16 bits before processing.
    return static_cast<uint16_t>(32768 + 1000 + (sample == 5 ? reflection : 0));
  };
  profile.xyz = {{0, y, 0}, {3.9, y, 0}};
  return profile;
}

// Holds what one run needs. A test calls Write first, then Generate, and afterwards reads the
// results and cells from run_.
class ProcessedRunTest : public ::testing::Test {
 protected:
  // The profiles lie at Y = 0 and Y = 1, so the first fills row 0 of the volume and the second row
  // 1.
  void Write(int firstReflection, int secondReflection) {
    test::WriteTestProfile(data_, 1, Profile(0, firstReflection));
    test::WriteTestProfile(data_, 2, Profile(1, secondReflection));
  }
  // Generates the volume of `processing` and keeps it in run_.
  GenerateSlicesStatus Generate(const std::string& processing) {
    SliceSettings s = Settings(processing);
    EXPECT_EQ(GetParameters(s, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
    // Messages from setting the parameters are dropped, leaving those of the run itself.
    ui_.messages.clear();
    return GenerateSlices(run_, ui_);
  }
  uint16_t Cell(int c, int r, int k) const { return run_.volume[CellIndex(run_.job, c, r, k)]; }

  // Must stay declared before data_, whose initialiser uses it; members are initialised in order
  // of declaration.
  test::TempDrives drives_;
  std::filesystem::path data_ = test::MakeDataFolder(drives_);
  test::FakeUi ui_;
  SliceRun run_;
};

TEST_F(ProcessedRunTest, TheChainRunsOnEveryProfileAndTheSurveyIsScaledOnce) {
  Write(2000, 2000);
  ASSERT_EQ(Generate("dc"), GenerateSlicesStatus::kDone);
  // After dc a trace is -125 with 1875 at sample 5; that peak fills the range.
  EXPECT_DOUBLE_EQ(run_.results.processing_scale, 32767.0 / 1875);
  EXPECT_EQ(run_.results.clipped_samples, 0);
  // Each layer holds 8 samples; one of them holds the reflection.
  const double plain = 32768 + std::round(-125 * 32767.0 / 1875);
  // Taking the minimum and maximum of the two layers spares the test from knowing which one holds
  // sample 5. The plain level is 32768 - 2184 = 30584, and the layer with the peak averages (7 *
  // 30584 + 65535) / 8, about 34953.
  const uint16_t low = std::min(Cell(1, 0, 0), Cell(1, 0, 1)), high = std::max(Cell(1, 0, 0), Cell(1, 0, 1));
  EXPECT_EQ(low, plain);
  EXPECT_NEAR(high, (7 * plain + 65535) / 8, 1);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(Cell(1, 0, k), Cell(1, 1, k));
}

TEST_F(ProcessedRunTest, TheUnitsWordsDoNotEnterTheChain) {
  // A mark word in sample 1 and a counter in sample 0, as DZT files carry.
  for (int number : {1, 2}) {
    test::TestProfile profile = Profile(number - 1, 2000);
    // The scale expected below is that of traces without such words. A peak of 1875 comes out when
    // both words are taken as the plain 1000: the mean is then (15 * 1000 + 3000) / 16 = 1125, and
    // 3000 - 1125 = 1875. Left in, 0xE800 and the counter would shift the mean and be peaks
    // themselves.
    profile.sample = [](int trace, int sample) {
      return static_cast<uint16_t>(sample == 0 ? trace : sample == 1 ? 0xE800 : 32768 + 1000 + (sample == 5 ? 2000 : 0));
    };
    test::WriteTestProfile(data_, number, profile);
  }
  ASSERT_EQ(Generate("dc"), GenerateSlicesStatus::kDone);
  EXPECT_DOUBLE_EQ(run_.results.processing_scale, 32767.0 / 1875);
  EXPECT_EQ(run_.results.clipped_samples, 0);
}

TEST_F(ProcessedRunTest, ALouderProfileIsClippedAndCountedNotScaledOnItsOwn) {
  // The second profile has a mean of 1250 and a peak of 5000 - 1250 = 3750, twice that of the
  // first. On the first profile's scale it would reach 65534 above zero, where 32767 is the limit;
  // its plain samples at -250 still fit.
  Write(2000, 4000);
  ASSERT_EQ(Generate("dc"), GenerateSlicesStatus::kDone);
  EXPECT_DOUBLE_EQ(run_.results.processing_scale, 32767.0 / 1875);
  EXPECT_EQ(run_.results.clipped_samples, 40);  // the reflection of every trace of profile 2
  EXPECT_NE(SliceRunWarnings(run_).find("40 processed samples did not fit the 16-bit range and were clipped."),
            std::string::npos);
}

TEST_F(ProcessedRunTest, EqualiseLevelsTheProfilesToTheSurveyMedian) {
  // After dc the profiles hold -62.5 and 937.5, and -187.5 and 2812.5, exactly three times as
  // much. One factor per profile can therefore make them equal, up to rounding.
  Write(1000, 3000);
  ASSERT_EQ(Generate("dc equalise"), GenerateSlicesStatus::kDone);
  EXPECT_EQ(run_.results.clipped_samples, 0);
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(Cell(c, 0, k), Cell(c, 1, k), 1) << c << " " << k;
}

TEST_F(ProcessedRunTest, TimeZeroMakesSliceTimesCountFromIt) {
  Write(2000, 2000);
  ASSERT_EQ(Generate("timezero:at=4"), GenerateSlicesStatus::kDone);
  // The settings already ask for a start of 0; the chain must not leave its shift of 4 in the job.
  EXPECT_EQ(run_.job.start_time, 0);
}

TEST_F(ProcessedRunTest, AChainTheDataCannotTakeEndsTheRunBeforeAnyOutput) {
  Write(2000, 2000);
  // 2 ns a sample: the Nyquist frequency is 250 MHz.
  SliceSettings s = Settings("dewow:window=8 bandpass:low=50,high=300");
  SliceRun run;
  ASSERT_EQ(GetParameters(s, test::DataSurvey(), run.job, ui_), GetParametersStatus::kSubmitted);
  ui_.messages.clear();
  // The file names are put back from this copy after the run, so the expected message does not
  // depend on what the run leaves in its job.
  const SliceJob job = run.job;
  EXPECT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kFailed);
  run.job.data_infilenames = job.data_infilenames;
  // Two messages are expected, the cause and then the general failure; the count is asserted first
  // because both are indexed below.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, "\nGenerateSlices() ERROR: processing " + run.job.data_infilenames[0] +
                                      ": bandpass: high=300 MHz must be below the Nyquist frequency of this profile "
                                      "(250 MHz)\n");
  EXPECT_EQ(ui_.messages[1].text, "\nGenerateSlices() ERROR: Problem getting GPR data.\n");
  EXPECT_TRUE(test::ReadFilesEndingIn(data_, ".TXT").empty());
  EXPECT_EQ(test::ReadFileText(data_ / "proc.INF"), "<missing>");
}

TEST_F(ProcessedRunTest, TheInfRecordsTheChainAndStillReadsBack) {
  Write(2000, 2000);
  // The extra blanks are deliberate: the INF must record the chain with single ones.
  SliceSettings s = Settings("dc   envelope");
  SliceRun run;
  ASSERT_EQ(GetParameters(s, test::DataSurvey(), run.job, ui_), GetParametersStatus::kSubmitted);
  ASSERT_EQ(RunSliceJob(run, ui_), SliceRunStatus::kComplete);
  const std::string inf = test::ReadFileText(data_ / "proc.INF");
  EXPECT_NE(inf.find("\r\nProcessing before slicing = dc envelope\r\nProcessed amplitudes scaled by "),
            std::string::npos)
      << inf;
  // Reading the file back shows that the added processing lines do not upset the reader; two
  // slices match Z_layers.
  SliceSet set;
  ASSERT_EQ(ReadSliceSet((data_ / "proc.INF").string(), set), kSliceSetRead);
  EXPECT_EQ(set.slices.size(), 2u);
}

TEST(SliceRunWarnings, NameSlicesAllOrMostlyZeroInTheTxtFiles) {
  struct Case {
    const char* name;
    int slice_dir;
    std::vector<uint16_t> values;  // of the one row's 2 columns × 4 layers, column 0 first
    std::vector<float> counts;
    const char* warnings;
  };
  const char* const kAdvice =
      "The amplitudes are too weak for the slice files: add a gain before slicing (for example processing = "
      "gain:type=power,exponent=1 or gain:type=agc,window=20), or expand the values.\n";
  // Values run through the four layers of column 0, then of column 1, so layer 4 is the 4th and
  // 8th value. A Z slice has 2 cells, a Y slice all 8 and an X slice 4. In Y slices 7 counts as
  // zero and 8 does not: five sevens of eight cells warn, four do not. A cell with count 0 is left
  // out, so layer 1 of the third case is judged by its 7 alone.
  const Case cases[] = {
      {"strong slices", 2, {9, 9, 9, 9, 9, 9, 9, 9}, {1, 1, 1, 1, 1, 1, 1, 1}, ""},
      {"layers 1 to 3 zero, layer 4 half zero", 2, {0, 0, 0, 0, 0, 0, 0, 9}, {1, 1, 1, 1, 1, 1, 1, 1},
       "Tomogrid WARNING: slices 1-3 of 4 are all zeros.\n"},
      {"empty cells do not count", 2, {0, 5, 0, 0, 7, 5, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 0},
       "Tomogrid WARNING: slices 3-4 of 4 are all zeros.\n"},
      {"Y slices truncate below 8", 1, {7, 7, 7, 7, 7, 8, 8, 8}, {1, 1, 1, 1, 1, 1, 1, 1},
       "Tomogrid WARNING: more than half of the cells of slice 1 of 1 round to 0.\n"},
      {"half is not more than half", 1, {7, 7, 7, 7, 8, 8, 8, 8}, {1, 1, 1, 1, 1, 1, 1, 1}, ""},
      {"X slices", 0, {0, 0, 0, 0, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
       "Tomogrid WARNING: slice 1 of 2 is all zeros.\n"},
      {"X slices, more than half", 0, {0, 0, 0, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
       "Tomogrid WARNING: more than half of the cells of slice 1 of 2 round to 0.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SliceRun run;
    // The run is put together by hand, with no files read; the warnings are worked out from these
    // sizes, the volume and the cell counts.
    run.job.X_columns = 2, run.job.Y_rows = 1, run.job.Z_layers = 4, run.job.slice_dir = c.slice_dir;
    run.volume.assign(c.values.begin(), c.values.end());
    for (float count : c.counts) run.cell_info.push_back(CellInfo{count, 0});
    // The advice follows the warning once, and a run without warnings gives an empty text.
    const std::string expected = *c.warnings ? std::string(c.warnings) + kAdvice : "";
    EXPECT_EQ(SliceRunWarnings(run), expected);
  }
}

}  // namespace
}  // namespace karvel

// Slice runs with equalise:ties=yes: on a survey of crossing lines whose
// unit's gain drifted from line to line, the fitted gains undo the drift
// and the map follows the ground again; surveys without crossings are
// refused before any output.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/slice/generate_slices.h"
#include "core/slice/job/slice_parameters.h"
#include "core/slice/log/slice_summary.h"
#include "slice/slice_test_survey.h"
#include "support/crossing_survey.h"
#include "support/fake_ui.h"

namespace karvel {
namespace {

// 1 m cells and boxes over the crossing survey's 8 m square, samples as
// they are, in two layers.
SliceSettings Settings(int files) {
  SliceSettings s;
  s.background_text = "FALSE";
  s.envelope_text = "FALSE";
  s.expand_text = "FALSE";
  s.out_name = "ties";
  s.start_time = 0;
  s.slice_dir = 2;
  s.amp_choice = -1;
  s.X_first = 0, s.X_last = 8, s.X_columns = 9, s.box_Xsize = 1;
  s.Y_first = 0, s.Y_last = 8, s.Y_rows = 9, s.box_Ysize = 1;
  s.Z_first = 0, s.Z_last = 30, s.Z_layers = 2, s.box_Zsize = 0;
  s.first_file = 1, s.last_file = files;
  s.processing = "equalise:from=10,to=14,ties=yes";
  return s;
}

class TieLevellingRun : public ::testing::Test {
 protected:
  GenerateSlicesStatus Generate(int files) {
    SliceSettings s = Settings(files);
    EXPECT_EQ(GetParameters(s, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
    ui_.messages.clear();
    return GenerateSlices(run_, ui_);
  }
  // The gains of the INF line, file by file.
  std::vector<double> InfGains() const {
    std::vector<double> gains;
    const std::string& line = run_.inf_extra_lines.back();
    const std::string head = "Tie-levelling gains, file by file =";
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    std::istringstream values(line.substr(head.size()));
    for (double gain; values >> gain;) gains.push_back(gain);
    return gains;
  }
  // The reflection's amplitude in cell (c, r), whichever layer holds it.
  double Amplitude(int c, int r) const {
    return run_.volume[CellIndex(run_.job, c, r, 0)] + run_.volume[CellIndex(run_.job, c, r, 1)] - 2 * 32768.0;
  }

  test::TempDrives drives_;
  std::filesystem::path data_ = test::MakeDataFolder(drives_);
  test::FakeUi ui_;
  SliceRun run_;
};

TEST_F(TieLevellingRun, RecoversEachLinesGainAndTheCrossingsThenAgree) {
  const std::vector<double> drift = {1.0, 1.6, 0.7, 1.3, 0.8, 1.2, 0.6, 1.5};
  test::WriteCrossingSurvey(data_, drift);
  ASSERT_EQ(Generate(8), GenerateSlicesStatus::kDone) << ui_.messages.front().text;
  ASSERT_EQ(run_.results.clipped_samples, 0);

  // The fitted gain undoes the drift, up to the factor that keeps the
  // survey's mean log gain.
  const std::vector<double> gains = InfGains();
  ASSERT_EQ(gains.size(), drift.size());
  double logMean = 0;
  for (double k : drift) logMean += std::log(k) / static_cast<double>(drift.size());
  for (std::size_t i = 0; i < drift.size(); ++i) {
    EXPECT_NEAR(gains[i] * drift[i] / std::exp(logMean), 1.0, 0.02) << "line " << i + 1;
  }

  // Cells reached by one line only now follow the ground, whichever line
  // and direction reached them (the border cells hold traces on their inner
  // half only, so their ground is not the centre's).
  const double reference = Amplitude(2, 1) / test::CrossingGround(2, 1);
  ASSERT_GT(reference, 0);
  for (int c = 1; c <= 7; ++c) {
    for (int r = 1; r <= 7; ++r) {
      if ((c % 2 == 1) == (r % 2 == 1)) continue;  // a crossing, or no line
      EXPECT_NEAR(Amplitude(c, r) / test::CrossingGround(c, r) / reference, 1.0, 0.02) << c << " " << r;
    }
  }

  // The summary lists every line with its direction and gain.
  const std::string summary = SliceRunWarnings(run_);
  EXPECT_EQ(summary.rfind("Tie levelling of crossing lines: 16 cells reached by lines of both directions; gain of "
                          "each line:\n",
                          0),
            0u)
      << summary;
  EXPECT_NE(summary.find("FILE1.DZT (along X, 4 crossings): "), std::string::npos) << summary;
  EXPECT_NE(summary.find("FILE8.DZT (along Y, 4 crossings): "), std::string::npos) << summary;
}

TEST_F(TieLevellingRun, ALineCrossingNoneIsLeftAsItIs) {
  test::WriteCrossingSurvey(data_, {1.0, 1.6, 0.7, 1.3, 0.8, 1.2, 0.6, 1.5});
  // A short line along Y between the lines along X.
  test::TestProfile lone;
  lone.sample = [](int, int sample) { return static_cast<uint16_t>(sample == 6 ? 36000 : 32768); };
  lone.xyz = {{8, 1.6, 0}, {8, 2.4, 0}};
  test::WriteTestProfile(data_, 9, lone);
  ASSERT_EQ(Generate(9), GenerateSlicesStatus::kDone) << ui_.messages.front().text;
  const std::vector<double> gains = InfGains();
  ASSERT_EQ(gains.size(), 9u);
  EXPECT_EQ(gains[8], 1.0);
  EXPECT_NE(SliceRunWarnings(run_).find("FILE9.DZT (along Y, no crossing, left as it is): 1\n"), std::string::npos)
      << SliceRunWarnings(run_);
}

TEST_F(TieLevellingRun, WithoutTiesTheLinesKeepTheirDrift) {
  // Plain equalise brings the lines to one level, which the ground does
  // not have: the lines along Y at X = 1 and X = 7 differ by 2.2 times.
  test::WriteCrossingSurvey(data_, std::vector<double>(8, 1.0));
  SliceSettings s = Settings(8);
  s.processing = "equalise:from=10,to=14";
  ASSERT_EQ(GetParameters(s, test::DataSurvey(), run_.job, ui_), GetParametersStatus::kSubmitted);
  ASSERT_EQ(GenerateSlices(run_, ui_), GenerateSlicesStatus::kDone);
  EXPECT_TRUE(run_.results.tie_summary.empty());
  EXPECT_EQ(run_.inf_extra_lines.back().rfind("Processed amplitudes scaled by ", 0), 0u);
  const double low = Amplitude(1, 4) / test::CrossingGround(1, 4), high = Amplitude(7, 4) / test::CrossingGround(7, 4);
  EXPECT_GT(std::fabs(high / low - 1), 0.1);
}

TEST_F(TieLevellingRun, SurveysWithoutCrossingLinesAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::vector<TickXyz>> lines;
    const char* message;
  };
  const Case cases[] = {
      {"every line along X",
       {{{0, 1, 0}, {7.8, 1, 0}}, {{0, 3, 0}, {7.8, 3.5, 0}}},
       "equalise: ties=yes needs lines running along X and lines running along Y, and all the lines of this survey "
       "run one way"},
      {"lines of both directions apart",
       {{{0, 1, 0}, {3.9, 1, 0}}, {{6, 4, 0}, {6, 7.9, 0}}},
       "equalise: ties=yes found no cell of the grid reached by lines of both directions (no line crosses another)"},
      {"crossing outside the grid",
       {{{0, 9, 0}, {7.8, 9, 0}}, {{4, 0, 0}, {4, 9.5, 0}}},
       "equalise: ties=yes found no cell of the grid reached by lines of both directions (no line crosses another)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      test::TestProfile profile;
      profile.sample = [](int, int sample) { return static_cast<uint16_t>(sample == 6 ? 34000 : 32768); };
      profile.xyz = c.lines[i];
      test::WriteTestProfile(data_, static_cast<int>(i) + 1, profile);
    }
    run_ = SliceRun();
    EXPECT_EQ(Generate(static_cast<int>(c.lines.size())), GenerateSlicesStatus::kGridFailed);
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.front().text, "\nGenerateSlices() ERROR: processing " + std::string(c.message) + "\n");
  }
}

}  // namespace
}  // namespace karvel

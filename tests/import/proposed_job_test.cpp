// The slice job an import proposes: cells from the spacing of lines and
// traces, the extent in whole cells, the time window from the median time
// zero, and a job file the slice run takes as it is.
#include "core/import/proposed_job.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/slice/job/slice_parameters.h"
#include "core/slicejob/slice_job_file.h"

namespace karvel {
namespace {

// Three lines along X at Y = 0, 1 and 2 m, 100 traces from X 0.1 to 9.9 m
// (9.8 / 99 m apart); time windows of 100 ns in 101 samples.
std::vector<ProposedProfile> ThreeLines(float timeZero3 = 10.0f) {
  std::vector<ProposedProfile> profiles;
  const float timeZeros[] = {10.0f, 11.0f, timeZero3};
  for (int k = 0; k < 3; ++k) {
    ProposedProfile profile;
    profile.points = {{0, 0.1, k * 1.0, 0}, {99, 9.9, k * 1.0, 0}};
    profile.range_ns = 100;
    profile.time_zero_ns = timeZeros[k];
    profile.samples = 101;
    profile.label = "FILE" + std::to_string(k + 1);
    profiles.push_back(profile);
  }
  return profiles;
}

TEST(ProposedJob, CellsFollowTheSurveyAndTheWindowStartsAtTheMedianTimeZero) {
  ProposedJob job;
  ASSERT_EQ(ProposeSliceJob(ThreeLines(), {}, "/work/survey/", job), "");
  EXPECT_DOUBLE_EQ(job.lineSpacing, 1.0);
  EXPECT_DOUBLE_EQ(job.traceSpacing, 9.8 / 99);
  // Half the line spacing is 0.5 m; four traces, 0.396 m, is less: 0.2 m.
  EXPECT_DOUBLE_EQ(job.cell, 0.2);
  const SliceSettings& s = job.settings;
  EXPECT_FLOAT_EQ(s.X_first, 0.0f);
  EXPECT_FLOAT_EQ(s.X_last, 10.0f);
  EXPECT_EQ(s.X_columns, 51);
  EXPECT_FLOAT_EQ(s.Y_first, 0.0f);
  EXPECT_FLOAT_EQ(s.Y_last, 2.0f);
  EXPECT_EQ(s.Y_rows, 11);
  EXPECT_FLOAT_EQ(s.box_Xsize, 0.2f);
  EXPECT_FLOAT_EQ(s.box_Ysize, 1.0f);  // across the lines the box reaches the nearest one
  // Median time zero 10 ns; the shortest window after it 90 ns, in 20
  // slices of 4.5 ns whose centres run from 2.25 ns.
  EXPECT_FLOAT_EQ(s.start_time, -10.0f);
  EXPECT_EQ(s.Z_layers, 20);
  EXPECT_FLOAT_EQ(s.box_Zsize, 4.5f);
  EXPECT_FLOAT_EQ(s.Z_first, 2.25f);
  EXPECT_FLOAT_EQ(s.Z_last, 92.25f);
  EXPECT_EQ(s.first_file, 1);
  EXPECT_EQ(s.last_file, 3);
  EXPECT_TRUE(job.notes.empty());

  // The job file gives the same settings.
  SliceJobFile parsed{SetSliceDefaults(SurveyParameters()), ""};
  ASSERT_EQ(ParseSliceJobFile(job.text, parsed), "") << job.text;
  EXPECT_EQ(parsed.data_directory, "/work/survey/");
  const SliceSettings& p = parsed.settings;
  EXPECT_EQ(std::tie(p.X_columns, p.Y_rows, p.Z_layers, p.first_file, p.last_file, p.slice_dir, p.amp_choice),
            std::tie(s.X_columns, s.Y_rows, s.Z_layers, s.first_file, s.last_file, s.slice_dir, s.amp_choice));
  EXPECT_EQ(std::tie(p.X_first, p.X_last, p.Y_first, p.Y_last, p.Z_first, p.Z_last, p.start_time),
            std::tie(s.X_first, s.X_last, s.Y_first, s.Y_last, s.Z_first, s.Z_last, s.start_time));
  EXPECT_EQ(std::tie(p.box_Xsize, p.box_Ysize, p.box_Zsize), std::tie(s.box_Xsize, s.box_Ysize, s.box_Zsize));
  EXPECT_EQ(std::tie(p.out_name, p.background_text, p.envelope_text, p.expand_text),
            std::tie(s.out_name, s.background_text, s.envelope_text, s.expand_text));
}

TEST(ProposedJob, ChoicesOverrideTheProposal) {
  struct Case {
    const char* name;
    JobChoices choices;
    double cell;
    int slices;
    float thickness;
  } cases[] = {
      {"--cell", {.cell = 0.3}, 0.3, 20, 4.5f},
      {"--slices", {.slices = 9}, 0.2, 9, 10.0f},
      {"--slice-ns: as many whole slices as fit", {.slice_ns = 7}, 0.2, 12, 7.5f},
      {"lines along Y", {.linesAlongX = false}, 0.2, 20, 4.5f},
  };
  for (const Case& c : cases) {
    ProposedJob job;
    ASSERT_EQ(ProposeSliceJob(ThreeLines(), c.choices, "/w/", job), "") << c.name;
    EXPECT_DOUBLE_EQ(job.cell, c.cell) << c.name;
    EXPECT_EQ(job.settings.Z_layers, c.slices) << c.name;
    EXPECT_FLOAT_EQ(job.settings.box_Zsize, c.thickness) << c.name;
    EXPECT_FLOAT_EQ(job.settings.Z_first, c.thickness / 2) << c.name;
  }
}

TEST(ProposedJob, AProfileWhoseTimeZeroDiffersIsListed) {
  ProposedJob job;
  ASSERT_EQ(ProposeSliceJob(ThreeLines(15.0f), {}, "/w/", job), "");
  EXPECT_FLOAT_EQ(job.settings.start_time, -11.0f);
  ASSERT_EQ(job.notes.size(), 1u);
  EXPECT_EQ(job.notes[0].rfind("FILE3: time zero at 15 ns, not 11 ns", 0), 0u) << job.notes[0];
  EXPECT_NE(job.notes[0].find("processing = timezero:at=header"), std::string::npos);
}

TEST(ProposedJob, RefusesAWindowThatEndsBeforeTimeZeroAndImpossibleSliceCounts) {
  ProposedJob job;
  std::vector<ProposedProfile> late = ThreeLines();
  for (ProposedProfile& profile : late) profile.time_zero_ns = 120;
  EXPECT_NE(ProposeSliceJob(late, {}, "/w/", job).find("nothing to slice"), std::string::npos);
  EXPECT_NE(ProposeSliceJob(ThreeLines(), {.slices = 500}, "/w/", job).find("500 slices"), std::string::npos);
  EXPECT_NE(ProposeSliceJob({}, {}, "/w/", job), "");
}

TEST(ProposedJob, CellsFallOnTheOneTwoFiveSeries) {
  const std::pair<double, double> cases[] = {{0.396, 0.2}, {0.5, 0.5}, {0.75, 0.5}, {1.9, 1},
                                             {0.049, 0.02}, {12, 10}, {0.1, 0.1}};
  for (const auto& [value, step] : cases) EXPECT_DOUBLE_EQ(OneTwoFiveBelow(value), step) << value;
}

}  // namespace
}  // namespace karvel

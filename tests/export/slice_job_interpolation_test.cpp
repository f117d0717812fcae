// The job keys that fill the cells between the lines.
#include <gtest/gtest.h>

#include <string>

#include "core/slicejob/slice_job_file.h"

namespace karvel {
namespace {

TEST(SliceJobInterpolation, TheMethodReachesTheSubmittedJobInGdalsWords) {
  SliceJobFile file;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\ninterpolate = invdist:power=2,radius=1.5\nblank_beyond = 2\n",
                              file),
            "");
  SliceJob job;
  // Parsing alone leaves the submitted job untouched; AddTo carries the two settings over.
  file.AddTo(job);
  EXPECT_EQ(job.interpolation, "invdist:power=2:radius1=1.5:radius2=1.5");
  EXPECT_EQ(job.blank_beyond, 2.0);
}

TEST(SliceJobInterpolation, WithoutTheKeysTheJobFillsNothing) {
  SliceJobFile file;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\n", file), "");
  SliceJob job;
  file.AddTo(job);
  // An empty method stands for no filling, and a blanking distance of 0 goes with it.
  EXPECT_TRUE(job.interpolation.empty());
  EXPECT_EQ(job.blank_beyond, 0.0);
}

// In the last case the value is valid by itself but useless without a method, so the line of
// blank_beyond is the one reported.
TEST(SliceJobInterpolation, FaultsAreRefusedWithTheKeyAndTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"data_directory = c:\\\ninterpolate = spline\n", "line 2: interpolate: interpolation method \"spline\" is unknown"},
      {"data_directory = c:\\\n\ninterpolate = invdist:radius=0\n", "line 3: interpolate: invdist: radius must be a number above 0"},
      {"data_directory = c:\\\ninterpolate = nearest\nblank_beyond = -1\n",
       "line 3: blank_beyond must be a distance in metres of 0 or more, not \"-1\""},
      {"data_directory = c:\\\nblank_beyond = 1\n", "line 2: blank_beyond needs interpolate"},
  };
  for (const auto& c : cases) {
    SliceJobFile file;
    const std::string refused = ParseSliceJobFile(c.text, file);
    // Searching backwards from position 0 can match only at the start, so the message may go on
    // after the expected words.
    EXPECT_EQ(refused.rfind(c.message, 0), 0u) << refused;
  }
}

}  // namespace
}  // namespace karvel

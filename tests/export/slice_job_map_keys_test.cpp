// The job keys that make maps: cells filled between the lines, slices read
// in depth.
#include <gtest/gtest.h>

#include <string>

#include "core/slicejob/slice_job_file.h"

namespace karvel {
namespace {

// The method is translated into GDAL's option string: commas become colons, and one radius serves
// for both axes of the search ellipse.
TEST(SliceJobInterpolation, TheMethodReachesTheSubmittedJobInGdalsWords) {
  SliceJobFile file;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\ninterpolate = invdist:power=2,radius=1.5\nblank_beyond = 2\n",
                              file),
            "");
  SliceJob job;
  file.AddTo(job);
  EXPECT_EQ(job.interpolation, "invdist:power=2:radius1=1.5:radius2=1.5");
  EXPECT_EQ(job.blank_beyond, 2.0);
}

// AddTo is called here too, to show that it brings in no method or distance of its own when the
// file names none.
TEST(SliceJobInterpolation, WithoutTheKeysTheJobFillsNothing) {
  SliceJobFile file;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\n", file), "");
  SliceJob job;
  file.AddTo(job);
  EXPECT_TRUE(job.interpolation.empty());
  EXPECT_EQ(job.blank_beyond, 0.0);
}

TEST(SliceJobMapKeys, FaultsAreRefusedWithTheKeyAndTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"data_directory = c:\\\ninterpolate = spline\n", "line 2: interpolate: interpolation method \"spline\" is unknown"},
      {"data_directory = c:\\\n\ninterpolate = invdist:radius=0\n", "line 3: interpolate: invdist: radius must be a number above 0"},
      {"data_directory = c:\\\ninterpolate = nearest\nblank_beyond = -1\n",
       "line 3: blank_beyond must be a distance in metres of 0 or more, not \"-1\""},
      {"data_directory = c:\\\nblank_beyond = 1\n", "line 2: blank_beyond needs interpolate"},
      {"data_directory = c:\\\nvelocity = 0.4\n", "line 2: velocity: a velocity must be above 0 and at most 0.3 m/ns"},
      {"data_directory = c:\\\nslice_unit = metres\n", "line 2: slice_unit must be time or depth, not \"metres\""},
      {"data_directory = c:\\\nslice_unit = depth\nZ_first = 0\nZ_last = 1\n", "line 2: slice_unit = depth needs a velocity"},
      {"data_directory = c:\\\nvelocity = 0-20:0.1,20-40:0.08\nslice_unit = depth\nZ_first = 0\nZ_last = 1\n",
       "line 3: slice_unit = depth needs a single velocity"},
      {"data_directory = c:\\\nvelocity = 0.1\nslice_unit = depth\nZ_last = 1\n",
       "line 3: slice_unit = depth needs Z_first and Z_last"},
  };
  for (const auto& c : cases) {
    SliceJobFile file;
    const std::string refused = ParseSliceJobFile(c.text, file);
    // Only the beginning has to match, which leaves the parser free to add details after it.
    EXPECT_EQ(refused.rfind(c.message, 0), 0u) << refused;
  }
}

TEST(SliceJobDepth, DepthsBecomeTheTimesTheRunSlicesBy) {
  SliceJobFile file;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\nvelocity = 0.1\nslice_unit = depth\nZ_first = 0.5\n"
                              "Z_last = 2\nbox_Zsize = 0.1\nZ_layers = 16\n",
                              file),
            "");
  EXPECT_FLOAT_EQ(file.settings.Z_first, 10);
  EXPECT_FLOAT_EQ(file.settings.Z_last, 40);
  // The box height is a length as well and is converted the same way, 0.1 m to 2 ns; the number of
  // layers is a count and stays 16.
  EXPECT_FLOAT_EQ(file.settings.box_Zsize, 2);
  EXPECT_EQ(file.settings.Z_layers, 16);
  EXPECT_EQ(file.velocity.Text(), "0.1");
}

// Without slice_unit = depth the limits are taken as times and pass through unconverted. That is
// why a velocity given by time ranges is accepted here, though the depth case above refuses one.
TEST(SliceJobDepth, TimesStayTimesWithAVelocityAlone) {
  SliceJobFile file;
  ASSERT_EQ(ParseSliceJobFile("data_directory = c:\\\nvelocity = 0-20:0.12,20-60:0.1\nZ_first = 5\nZ_last = 30\n", file),
            "");
  EXPECT_FLOAT_EQ(file.settings.Z_first, 5);
  EXPECT_FLOAT_EQ(file.settings.Z_last, 30);
}


}  // namespace
}  // namespace karvel

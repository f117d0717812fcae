/*
 * Checks the model that turns two-way travel times in nanoseconds into depths in metres and back.
 * Parse reads either one velocity or a chain of time intervals, and Depth and Time must then undo
 * each other. A text that is refused yields an error and leaves the earlier model in force.
 */
#include "core/depth/velocity_model.h"

#include <gtest/gtest.h>

namespace karvel {
namespace {

TEST(VelocityModel, OneVelocityGivesHalfItsTimesDistance) {
  VelocityModel model;
  std::string error;
  ASSERT_TRUE(model.Parse("0.1", error)) << error;
  EXPECT_TRUE(model.Constant());
  EXPECT_DOUBLE_EQ(model.Depth(20), 1.0);
  EXPECT_DOUBLE_EQ(model.Depth(-4), -0.2);
  EXPECT_DOUBLE_EQ(model.Time(1.5), 30);
}

TEST(VelocityModel, IntervalsAddTheirDepthsAndReachOnBeyondTheirEnds) {
  VelocityModel model;
  std::string error;
  ASSERT_TRUE(model.Parse("0-20:0.12,20-60:0.10", error)) << error;
  EXPECT_FALSE(model.Constant());
  // Each interval adds half its velocity times its duration: 40 ns gives 20 * 0.06 + 20 * 0.05 =
  // 2.2 m. Outside the chain the nearest interval's velocity goes on, so 70 ns gives 3.2 + 0.5 =
  // 3.7 m.
  const struct {
    double ns, metres;
  } cases[] = {{-10, -0.6}, {0, 0}, {10, 0.6}, {20, 1.2}, {40, 2.2}, {60, 3.2}, {70, 3.7}};
  for (const auto& c : cases) {
    EXPECT_NEAR(model.Depth(c.ns), c.metres, 1e-12) << c.ns;
    EXPECT_NEAR(model.Time(c.metres), c.ns, 1e-9) << c.metres;
  }
}

TEST(VelocityModel, RefusesWhatIsNoModelAndKeepsTheOneBefore) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"0", "above 0"},
      {"0.31", "faster than light"},
      {"fast", "\"fast\""},
      {"inf", "\"inf\""},
      {"20-10:0.1", "must end after it starts"},
      {"0-20:0.1,10-30:0.1", "neither overlap nor leave a gap"},
      {"0-10:0.1,20-30:0.1", "neither overlap nor leave a gap"},
      {"0-20:0.1,", "is not FROM-TO:VELOCITY"},
      {"0:0.1", "is not FROM-TO:VELOCITY"},
      {"0-20:0.5", "at most 0.3"},
  };
  for (const auto& c : cases) {
    VelocityModel model;
    std::string error;
    ASSERT_TRUE(model.Parse("0.1", error));
    EXPECT_FALSE(model.Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    EXPECT_EQ(model.Text(), "0.1");
  }
}

}  // namespace
}  // namespace karvel

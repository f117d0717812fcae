// Antenna offsets: each fix moved along and across its own direction of
// travel, so lines walked both ways line up.
#include <gtest/gtest.h>

#include <vector>

#include "core/import/profile_positions.h"

namespace karvel {
namespace {

std::vector<PositionFix> Line(double fromX, double toX, double y) {
  std::vector<PositionFix> fixes;
  for (int k = 0; k <= 4; ++k) fixes.push_back({k, fromX + (toX - fromX) * k / 4, y, 7});
  return fixes;
}

TEST(AntennaOffset, MovesEveryFixAgainstItsOwnDirectionOfTravel) {
  // Walked east and walked west over the same ground, the antennas 1 m
  // behind the receiver and 0.5 m to its right.
  std::vector<PositionFix> east = Line(0, 8, 5), west = Line(8, 0, 5);
  ApplyAntennaOffset(east, 1, 0.5);
  ApplyAntennaOffset(west, 1, 0.5);
  for (int k = 0; k <= 4; ++k) {
    EXPECT_DOUBLE_EQ(east[static_cast<size_t>(k)].x, 2.0 * k - 1) << k;
    EXPECT_DOUBLE_EQ(east[static_cast<size_t>(k)].y, 4.5) << k;   // right of east is south
    EXPECT_DOUBLE_EQ(west[static_cast<size_t>(k)].x, 8 - 2.0 * k + 1) << k;
    EXPECT_DOUBLE_EQ(west[static_cast<size_t>(k)].y, 5.5) << k;   // right of west is north
    EXPECT_EQ(east[static_cast<size_t>(k)].trace, k);
    EXPECT_DOUBLE_EQ(east[static_cast<size_t>(k)].z, 7);
  }
}

TEST(AntennaOffset, FollowsABendAndLeavesStandingFixesInTheLinesDirection) {
  // North, then east: the corner fix moves against the mean of both legs.
  std::vector<PositionFix> bend = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 1, 1, 0}};
  ApplyAntennaOffset(bend, 1, 0);
  EXPECT_DOUBLE_EQ(bend[0].y, -1);
  EXPECT_NEAR(bend[1].x, -0.70710678, 1e-8);
  EXPECT_NEAR(bend[1].y, 1 - 0.70710678, 1e-8);
  EXPECT_DOUBLE_EQ(bend[2].x, 0);

  // Two fixes on one spot at the start take the line's direction.
  std::vector<PositionFix> standing = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 4, 0}};
  ApplyAntennaOffset(standing, 1, 0);
  EXPECT_DOUBLE_EQ(standing[0].y, -1);
  EXPECT_DOUBLE_EQ(standing[0].x, 0);

  std::vector<PositionFix> untouched = Line(0, 8, 5);
  ApplyAntennaOffset(untouched, 0, 0);
  EXPECT_DOUBLE_EQ(untouched[1].x, 2);
}

}  // namespace
}  // namespace karvel

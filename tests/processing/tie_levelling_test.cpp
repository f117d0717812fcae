#include "core/processing/tie_levelling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace karvel {
namespace {

using Direction = LineDirection;

TEST(TrackDirection, FollowsTheLargerExtent) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    LineDirection direction;
  };
  const Case cases[] = {
      {"along X, wandering in Y", {0, 1, 2, 3}, {5, 5.4, 4.8, 5.1}, Direction::kAlongX},
      {"along Y, backwards", {2, 2.1, 2}, {9, 5, 1}, Direction::kAlongY},
      {"a diagonal counts as along X", {0, 1}, {0, 1}, Direction::kAlongX},
      {"standing still", {3, 3}, {4, 4}, Direction::kNone},
      {"no traces", {}, {}, Direction::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(TrackDirection(c.x, c.y), c.direction) << c.name;
}

// Two groups of lines tied among themselves but not to each other, and a
// line crossing nothing: each group's gains undo its lines' drift with a
// mean log gain of 0, and the lone line keeps gain 1.
TEST(FitTieGains, LevelsEachGroupOfCrossingLinesOnItsOwn) {
  const std::vector<double> drift = {2.0, 0.5, 1.0, 1.6, 3.0, 1.0, 4.0};
  const auto line = [&](Direction direction, std::vector<std::size_t> cells, std::size_t i) {
    TieLine tie{direction, {}};
    for (std::size_t cell : cells) tie.cells.emplace_back(cell, drift[i] * (1 + 0.1 * static_cast<double>(cell)));
    return tie;
  };
  // Group one: lines 0, 1 along X and 2, 3 along Y crossing at cells 10, 11,
  // 20, 21 (line 3 misses cell 21); group two: lines 4 and 5 at cell 50.
  const std::vector<TieLine> lines = {
      line(Direction::kAlongX, {10, 20, 30}, 0), line(Direction::kAlongX, {11, 21, 31}, 1),
      line(Direction::kAlongY, {10, 11, 12}, 2), line(Direction::kAlongY, {20, 22}, 3),
      line(Direction::kAlongX, {50, 60}, 4),     line(Direction::kAlongY, {50, 51}, 5),
      line(Direction::kAlongY, {70}, 6),
  };
  TieGains fitted;
  ASSERT_EQ(FitTieGains(lines, fitted), TieFitStatus::kDone);
  EXPECT_EQ(fitted.crossing_cells, 4);
  EXPECT_EQ(fitted.crossings, (std::vector<int>{2, 1, 2, 1, 1, 1, 0}));
  const auto expectGroup = [&](std::vector<std::size_t> group) {
    double logMean = 0;
    for (std::size_t i : group) logMean += std::log(drift[i]) / static_cast<double>(group.size());
    for (std::size_t i : group) EXPECT_NEAR(fitted.gains[i] * drift[i], std::exp(logMean), 1e-9) << "line " << i;
  };
  expectGroup({0, 1, 2, 3});
  expectGroup({4, 5});
  EXPECT_DOUBLE_EQ(fitted.gains[6], 1.0);
}

TEST(FitTieGains, RefusesSurveysWithoutCrossings) {
  struct Case {
    const char* name;
    std::vector<TieLine> lines;
    TieFitStatus status;
  };
  const Case cases[] = {
      {"no lines", {}, TieFitStatus::kOneDirection},
      {"one direction", {{Direction::kAlongX, {{1, 1.0}}}, {Direction::kAlongX, {{1, 2.0}}}}, TieFitStatus::kOneDirection},
      {"no shared cell", {{Direction::kAlongX, {{1, 1.0}}}, {Direction::kAlongY, {{2, 2.0}}}}, TieFitStatus::kNoCrossing},
      {"a shared cell without signal", {{Direction::kAlongX, {{1, 0.0}}}, {Direction::kAlongY, {{1, 2.0}}}},
       TieFitStatus::kNoCrossing},
  };
  for (const Case& c : cases) {
    TieGains fitted;
    EXPECT_EQ(FitTieGains(c.lines, fitted), c.status) << c.name;
    EXPECT_TRUE(fitted.gains.empty()) << c.name;
  }
}

}  // namespace
}  // namespace karvel

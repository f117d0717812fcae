// The survey grid fitted to a survey's lines, and control-point choice.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/positions/control_points.h"
#include "core/positions/survey_grid.h"

namespace karvel {
namespace {

// Parallel lines 20 m long and 0.5 m apart, laid out in a grid turned
// `degrees` from east with its corner at (east, north); `zigzag` walks every
// other line back.
std::vector<std::vector<PositionFix>> Lines(double degrees, double east, double north, bool zigzag) {
  const double a = degrees * std::numbers::pi / 180;
  std::vector<std::vector<PositionFix>> lines;
  for (int line = 0; line < 4; ++line) {
    std::vector<PositionFix> fixes;
    for (int k = 0; k <= 20; ++k) {
      const double along = zigzag && line % 2 ? 20 - k : k, across = 0.5 * line;
      // A plain rotation, with `across` pointing to the left of `along`: at 0 degrees the lines
      // run east and stack northwards. Trace numbers rise with k even on a line that is walked
      // back.
      fixes.push_back({k * 10, east + along * std::cos(a) - across * std::sin(a),
                       north + along * std::sin(a) + across * std::cos(a), 0});
    }
    lines.push_back(fixes);
  }
  return lines;
}

TEST(FitSurveyGrid, RunsXAlongTheLinesFromTheSurveysCorner) {
  for (const double degrees : {0.0, 30.0, -110.0}) {
    for (const bool zigzag : {false, true}) {
      const auto lines = Lines(degrees, 500123.25, 5354321.5, zigzag);
      const SurveyGrid grid = FitSurveyGrid(lines);
      // The fitted rotation has the opposite sign to the angle of the lines: lines turned 30
      // degrees from east towards north give -30. Walking alternate lines back must not turn or
      // flip the grid.
      EXPECT_NEAR(grid.rotationDegrees, -degrees, 1e-9) << degrees << (zigzag ? " zigzag" : "");
      EXPECT_NEAR(grid.originEast, 500123.25, 1e-6);
      EXPECT_NEAR(grid.originNorth, 5354321.5, 1e-6);
      const GridPoint end = ToGrid(grid, lines[3].back().x, lines[3].back().y);
      EXPECT_NEAR(end.x, zigzag ? 0 : 20, 1e-6);
      EXPECT_NEAR(end.y, 1.5, 1e-6);
    }
  }
}

TEST(FitSurveyGrid, LeavesOutLinesWithoutLength) {
  auto lines = Lines(45, 0, 0, false);
  // Both fixes lie at (7, 7), so the line has no direction to add to the fit. The empty line after
  // it has no fixes at all.
  lines.push_back({{0, 7, 7, 0}, {5, 7, 7, 0}});  // a standing antenna
  lines.push_back({});
  EXPECT_NEAR(FitSurveyGrid(lines).rotationDegrees, -45, 1e-9);
  // With no lines there is nothing to fit, and the rotation falls back to 0.
  EXPECT_EQ(FitSurveyGrid({}).rotationDegrees, 0);
}

TEST(SurveyGridText, StatesTheSystemOriginAndRotation) {
  const std::string text = SurveyGridText({500123.25, 5354321.5, 30}, "EPSG:32610 (WGS 84 / UTM zone 10N)");
  EXPECT_NE(text.find("coordinate_system EPSG:32610 (WGS 84 / UTM zone 10N)\n"), std::string::npos) << text;
  // One search string holds all three lines, so their order is checked as well as the four
  // decimals of the origin and nine of the rotation.
  EXPECT_NE(text.find("origin_east 500123.2500\norigin_north 5354321.5000\nrotation_degrees 30.000000000\n"),
            std::string::npos)
      << text;
}

std::vector<int64_t> Traces(const std::vector<PositionFix>& fixes) {
  std::vector<int64_t> traces;
  for (const PositionFix& fix : fixes) traces.push_back(fix.trace);
  return traces;
}

TEST(ChooseControlPoints, KeepsRisingTracesTheFirstAndTheLast) {
  // Fixes every metre at traces 0, 10, ... 100 (X = trace / 10).
  std::vector<PositionFix> even;
  // Neighbours are 1 m apart, well over the 0.1 m thinning, so in the cases that use `even` only
  // `every` decides what goes.
  for (int k = 0; k <= 10; ++k) even.push_back({k * 10, k * 1.0, 0, 0});
  struct Case {
    const char* name;
    std::vector<PositionFix> fixes;
    int every;
    std::vector<int64_t> traces;
  } cases[] = {
      {"every fix", even, 1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {"every third, the last kept", even, 3, {0, 30, 60, 90, 100}},
      {"every fifth", even, 5, {0, 50, 100}},
      {"more than there are", even, 50, {0, 100}},
      {"out of order, a trace twice (the first fix of it stays)",
       {{20, 2, 0, 0}, {0, 0, 0, 0}, {10, 1, 0, 0}, {10, 1.5, 0, 0}, {30, 3, 0, 0}},
       1,
       {0, 10, 20, 30}},
      {"standing antenna thinned to 0.1 m",
       {{0, 0, 0, 0}, {1, 0.03, 0, 0}, {2, 0.06, 0, 0}, {3, 0.12, 0, 0}, {4, 0.13, 0, 0}, {5, 0.3, 0, 0}},
       1,
       {0, 3, 5}},
      {"the point before the last gives way", {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1.05, 0, 0}}, 1, {0, 2}},
      {"two fixes close together both stay", {{0, 0, 0, 0}, {1, 0.01, 0, 0}}, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    // Distance counts from the last point kept, not from the previous fix: in the standing antenna
    // case no step up to trace 3 reaches 0.1 m, yet trace 3 stays because it is 0.12 m from trace
    // 0. Trace 4 is then only 0.01 m further and goes. The first and last fixes stay whatever
    // their distance.
    const std::vector<PositionFix> kept = ChooseControlPoints(c.fixes, c.every);
    EXPECT_EQ(Traces(kept), c.traces) << c.name;
  }
  // The first fix on trace 10 stays, not the later one.
  EXPECT_DOUBLE_EQ(ChooseControlPoints(cases[4].fixes, 1)[1].x, 1);
}

}  // namespace
}  // namespace karvel

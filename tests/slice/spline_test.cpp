/*
 * Checks the natural cubic spline and the step that uses it to give every trace between a file's
 * first and last mark an X, Y and Z. The Spline tests pass raw arrays with their lengths and
 * compare the returned status, the values and the inputs afterwards. The SplineXyzData tests fill
 * a FileInProgress through FileWithMarks, run the step and read the trace arrays back from the
 * same object. Refusals are expected as status codes with nothing sent to the UI; Message turns
 * either kind of status into its text.
 */
#include "core/slice/input/spline.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_ui.h"

namespace karvel {
namespace {

// With unit spacing and zero curvature at both ends, the curvature M at the middle knot solves 4M
// = 6(-1 - 1), so M = -3. At 0.5 the straight line gives 0.5 and the cubic term adds (0.125 - 0.5)
// * -3 / 6 = 0.1875, hence 0.6875.
TEST(Spline, NaturalSplineThroughThreeKnots) {
  std::vector<double> x{0, 1, 2}, y{0, 1, 0}, xi{0, 0.5, 1, 2}, yi(4);
  ASSERT_EQ(Spline(3, 4, x.data(), y.data(), xi.data(), yi.data()), SplineStatus::kDone);
  EXPECT_NEAR(yi[1], 0.6875, 1e-6);
  EXPECT_EQ(yi[0], 0.0);  // the end knots give their ordinates
  EXPECT_EQ(yi[2], 1.0);
  EXPECT_EQ(yi[3], 0.0);
}

// The knots are symmetric about x = 1, so 1.5 and 0.5 share the value 0.6875 of the rising case. A
// caller may pass falling arrays and go on using them, as all three inputs must read the same
// after the call.
TEST(Spline, FallingKnotsAndPointsGiveTheSameValuesAndComeBackInTheirOrder) {
  std::vector<double> x{2, 1, 0}, y{0, 1, 0}, xi{1.5, 0.5}, yi(2);
  ASSERT_EQ(Spline(3, 2, x.data(), y.data(), xi.data(), yi.data()), SplineStatus::kDone);
  EXPECT_NEAR(yi[0], 0.6875, 1e-6);
  EXPECT_NEAR(yi[1], 0.6875, 1e-6);
  EXPECT_EQ(x, (std::vector<double>{2, 1, 0}));
  EXPECT_EQ(y, (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(xi, (std::vector<double>{1.5, 0.5}));
}

TEST(Spline, RefusesBadArraysAndLeavesThemAsPassed) {
  struct Case {
    const char* name;
    std::vector<double> x, xi;
    SplineStatus code;
  };
  // The limits are strict: a point 1e-9 outside the knots is refused, with no tolerance for
  // rounding. Three knots and one point are the least that pass, and knots may fall while the
  // points rise.
  const Case cases[] = {
      {"two knots", {0, 1}, {0.5}, SplineStatus::kTooFewPoints},
      {"no points", {0, 1, 2}, {}, SplineStatus::kTooFewPoints},
      {"repeated knot", {0, 1, 1}, {0.5}, SplineStatus::kKnotsNotMonotonic},
      {"points not monotonic", {0, 1, 2}, {0.5, 1.5, 1.0}, SplineStatus::kPointsNotMonotonic},
      {"point beyond the last knot", {2, 1, 0}, {0.5, 2 + 1e-9}, SplineStatus::kPointsOutside},
      {"point before the first knot", {0, 1, 2}, {-1e-9, 1}, SplineStatus::kPointsOutside},
  };
  for (const Case& c : cases) {
    std::vector<double> x = c.x, y(x.size(), 1.0), xi = c.xi, yi(xi.size(), 7.0);
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = static_cast<double>(k);
    // Taken once y holds its final ordinates; Spline works on copies, so c.x, c.xi and y0 stay as
    // references for the comparisons after the call.
    const std::vector<double> y0 = y;
    EXPECT_EQ(Spline(static_cast<int>(x.size()), static_cast<int>(xi.size()), x.data(), y.data(), xi.data(),
                     yi.data()),
              c.code)
        << c.name;
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, y0) << c.name;
    EXPECT_EQ(xi, c.xi) << c.name;
  }
}

FileInProgress FileWithMarks(std::vector<int32_t> traces, std::vector<TickXyz> xyz, int numTraces) {
  FileInProgress file;
  // Each count is read before its vector is moved from, since a moved-from vector no longer has a
  // size to rely on.
  file.num_ticks = static_cast<int32_t>(traces.size());
  file.tick_tracenum = std::move(traces);
  file.num_xyz = static_cast<int32_t>(xyz.size());
  file.tick_xyz = std::move(xyz);
  file.num_traces = numTraces;
  return file;
}

// Two knots are too few for Spline, so two marks need a straight line instead. The arrays start at
// the first mark, not at trace 0: element 0 is trace 10, and 20 - 10 + 1 = 11 elements reach trace
// 20. X rises 5 over 10 traces, 0.5 each.
TEST(SplineXyzData, TwoMarksAreInterpolatedLinearlyEndingExactlyOnTheSecond) {
  test::FakeUi ui;
  FileInProgress file = FileWithMarks({10, 20}, {{0, 1, 2}, {5, 1, -2}}, 100);
  ASSERT_EQ(SplineXyzData(file, ui), SplineXyzStatus::kDone);
  EXPECT_EQ(file.first_trace, 10);
  EXPECT_EQ(file.last_trace, 20);
  EXPECT_EQ(file.grid_cols, 11);
  ASSERT_EQ(file.trace_Xval.size(), 11u);
  for (int i = 0; i <= 10; ++i) EXPECT_DOUBLE_EQ(file.trace_Xval[i], 0.5 * i);
  EXPECT_EQ(file.trace_Xval[10], 5.0);
  EXPECT_EQ(file.trace_Yval[5], 1.0);
  EXPECT_EQ(file.trace_Zval[10], -2.0);
  EXPECT_TRUE(ui.messages.empty());
}

// The first mark is trace 0, so here an index is also a trace number. The end marks must be hit
// exactly, the inner one only within 1e-6.
TEST(SplineXyzData, ThreeMarksFollowTheSplineThroughEveryMark) {
  test::FakeUi ui;
  FileInProgress file = FileWithMarks({0, 10, 30}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}}, 31);
  ASSERT_EQ(SplineXyzData(file, ui), SplineXyzStatus::kDone);
  EXPECT_EQ(file.trace_Xval[0], 0.0);
  EXPECT_NEAR(file.trace_Xval[10], 1.0, 1e-6);
  EXPECT_EQ(file.trace_Xval[30], 3.0);
  EXPECT_NEAR(file.trace_Yval[10], 2.0, 1e-6);
}

TEST(SplineXyzData, RefusesMarksOutOfOrderOrOutsideTheFile) {
  struct Case {
    const char* name;
    std::vector<int32_t> traces;
    int numTraces;
    SplineXyzStatus code;
  };
  // The first mark must lie at num_traces - 3 or before, so with 100 traces 97 passes and 98 does
  // not, while the last mark may be the final trace, 99.
  const Case cases[] = {
      {"one mark", {10}, 100, SplineXyzStatus::kTooFewMarks},
      {"repeated mark", {10, 10, 20}, 100, SplineXyzStatus::kMarksOutOfOrder},
      {"falling marks", {20, 10}, 100, SplineXyzStatus::kMarksOutOfOrder},
      {"negative first mark", {-1, 10}, 100, SplineXyzStatus::kMarksOutsideTraces},
      {"first mark at num_traces - 2", {98, 99}, 100, SplineXyzStatus::kMarksOutsideTraces},
      {"last mark past the file", {10, 100}, 100, SplineXyzStatus::kMarksOutsideTraces},
      {"first mark at num_traces - 3", {97, 99}, 100, SplineXyzStatus::kDone},
  };
  for (const Case& c : cases) {
    test::FakeUi ui;
    // All marks share one position, so the outcome depends on the trace numbers alone; the
    // accepted case shows that coinciding positions are no error.
    std::vector<TickXyz> xyz(c.traces.size(), TickXyz{1, 2, 3});
    FileInProgress file = FileWithMarks(c.traces, xyz, c.numTraces);
    EXPECT_EQ(SplineXyzData(file, ui), c.code) << c.name;
    EXPECT_TRUE(ui.messages.empty()) << c.name;
  }
}

TEST(SplineXyzData, MessagesOfBothTables) {
  EXPECT_STREQ(Message(SplineXyzStatus::kXFailed), "SplineXyzData() ERROR: Problem splining X topography data.");
  EXPECT_STREQ(Message(SplineStatus::kPointsOutside),
               "Spline() ERROR: interpolated independent variable array exceed limits.");
}

}  // namespace
}  // namespace karvel

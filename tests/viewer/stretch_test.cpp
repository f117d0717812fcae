// Stretches of slice values over the colour map: which range each kind
// takes, the curves, and slices that would divide by zero.
#include "core/viewer/stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace karvel {
namespace {

// A one-row slice of the values, with the cells at `empties` flagged empty.
SliceGrid Row(const std::vector<double>& values, const std::vector<size_t>& empties = {}) {
  SliceGrid grid;
  grid.columns = static_cast<int>(values.size());
  // Only cells and flags are filled in, not the grid's own low and high, so a stretch has to find
  // its range from the values.
  grid.rows = 1;
  grid.values = values;
  grid.empty.assign(values.size(), 0);
  // Each index must be below the number of values; nothing checks it here.
  for (size_t at : empties) grid.empty[at] = 1;
  return grid;
}

// 0, 1, ..., 100 with two extreme cells added at each end.
std::vector<double> RampWithExtremes() {
  std::vector<double> values{-5000, -4000};
  for (int v = 0; v <= 100; ++v) values.push_back(v);
  values.push_back(90000);
  values.push_back(99000);
  return values;
}

TEST(Stretch, OptionWordsNameEachKindAndNothingElse) {
  // The round trip catches a kind whose word is not parsed or is shared with another; the literal
  // below pins one spelling, and case matters.
  for (StretchKind kind : kStretchKinds) EXPECT_EQ(ParseStretch(StretchOptionName(kind)), kind);
  EXPECT_EQ(ParseStretch("p2-98"), StretchKind::kPercentile);
  EXPECT_FALSE(ParseStretch("P2-98"));
  EXPECT_FALSE(ParseStretch(""));
  EXPECT_FALSE(ParseStretch("linear"));
}

struct RangeCase {
  const char* name;
  StretchKind kind;
  double low, high;
};

TEST(Stretch, EachKindTakesItsRangeOfTheSlice) {
  // With a single slice the common range equals the percentile range, while minmax, sqrt and log
  // all run out to the extreme cells.
  const std::vector<SliceGrid> slices{Row(RampWithExtremes())};
  // 105 values: the 2nd percentile lies at rank 2.08 (values 0 and 1), the
  // 98th at rank 101.92 (values 99 and 100).
  const RangeCase cases[] = {
      {"percentile", StretchKind::kPercentile, 0.08, 99.92},
      {"minmax", StretchKind::kMinMax, -5000, 99000},
      {"sqrt", StretchKind::kSquareRoot, -5000, 99000},
      {"log", StretchKind::kLogarithmic, -5000, 99000},
      {"common", StretchKind::kCommon, 0.08, 99.92},
  };
  for (const RangeCase& c : cases) {
    const Stretch stretch = SliceStretch(c.kind, slices, 0);
    EXPECT_EQ(stretch.kind, c.kind) << c.name;
    EXPECT_NEAR(stretch.low, c.low, 1e-9) << c.name;
    EXPECT_NEAR(stretch.high, c.high, 1e-9) << c.name;
  }
}

TEST(Stretch, CommonRangeSpansEverySliceWhilePerSliceRangesDoNot) {
  std::vector<double> shallow, deep;
  for (int v = 0; v <= 100; ++v) {
    shallow.push_back(1000 + 10 * v);
    deep.push_back(v);
  }
  const std::vector<SliceGrid> slices{Row(shallow), Row(deep)};
  // 101 values put the 2nd and 98th percentiles at ranks 2 and 98, which are also the values of
  // the deep slice.
  const Stretch perSlice = SliceStretch(StretchKind::kPercentile, slices, 1);
  EXPECT_NEAR(perSlice.low, 2, 1e-9);
  EXPECT_NEAR(perSlice.high, 98, 1e-9);
  const Stretch common = SliceStretch(StretchKind::kCommon, slices, 1);
  EXPECT_EQ(common.kind, StretchKind::kCommon);
  // Percentiles over all 202 values together would be 4.02 and 1959.8; these loose bounds only
  // require that both slices count.
  EXPECT_LT(common.low, 10);
  EXPECT_GT(common.high, 1900);
  // The common range must not depend on which slice is asked for.
  EXPECT_EQ(SliceStretch(StretchKind::kCommon, slices, 0).high, common.high);
}

TEST(Stretch, EmptyCellsAndValuesThatAreNotFiniteAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The flags remove the two finite extremes, and NaN and infinity sit in cells not flagged empty,
  // so only 3 and 7 are left to set the range.
  const std::vector<SliceGrid> slices{Row({-1e6, 3, nan, 7, 1e6, std::numeric_limits<double>::infinity()}, {0, 4})};
  const Stretch stretch = SliceStretch(StretchKind::kMinMax, slices, 0);
  EXPECT_EQ(stretch.low, 3);
  EXPECT_EQ(stretch.high, 7);
}

TEST(Stretch, QuantilesInterpolateBetweenRanks) {
  // The values are out of order on purpose: sorted they are 0, 10, 20, 30, and quantile 0.5 falls
  // at rank 1.5, halfway between 10 and 20.
  const SliceGrid grid = Row({10, 0, 30, 20});
  EXPECT_DOUBLE_EQ(SliceQuantile({&grid}, 0), 0);
  EXPECT_DOUBLE_EQ(SliceQuantile({&grid}, 0.5), 15);
  EXPECT_DOUBLE_EQ(SliceQuantile({&grid}, 1), 30);
  const SliceGrid empty = Row({1, 2}, {0, 1});
  // No usable cell gives NaN, so a caller has to test for it before using the result as a range.
  EXPECT_TRUE(std::isnan(SliceQuantile({&empty}, 0.5)));
}

TEST(Stretch, SlicesOfOneValueOrNoneGiveShareZeroWithoutDividingByZero) {
  const std::vector<SliceGrid> flat{Row({4, 4, 4})};
  const Stretch stretch = SliceStretch(StretchKind::kPercentile, flat, 0);
  EXPECT_EQ(stretch.low, 4);
  EXPECT_EQ(stretch.high, 4);
  // With low equal to high, (4 - 4) / (4 - 4) would be NaN; the share has to be 0.
  EXPECT_EQ(StretchShare(stretch, 4), 0);
  const std::vector<SliceGrid> none{Row({4, 5}, {0, 1})};
  EXPECT_EQ(StretchShare(SliceStretch(StretchKind::kLogarithmic, none, 0), 4), 0);
  // The set holds one slice, so index 7 must give an empty range rather than read past the vector.
  EXPECT_EQ(SliceStretch(StretchKind::kMinMax, none, 7).high, 0) << "a slice index past the set";
}

TEST(Stretch, ASliceOfOneValueButAFewCellsKeepsThoseCellsApart) {
  std::vector<double> values(200, 5.0);
  values[0] = 1;
  values[1] = 9;
  // The percentile ranks 3.98 and 195.02 both land on 5, a range of no width that would hide the
  // cells 1 and 9; the expected range is the full one instead.
  const Stretch stretch = SliceStretch(StretchKind::kPercentile, {Row(values)}, 0);
  EXPECT_EQ(stretch.low, 1);
  EXPECT_EQ(stretch.high, 9);
}

struct CurveCase {
  StretchKind kind;
  double value;
  double share;
};

TEST(Stretch, CurvesBendTheShareAndTheirInverseGivesTheValueBack) {
  // The logarithmic share is log(1 + 99t) / log(100), with t the linear share. Value 1 of 0 to 100
  // has t = 0.01 and gives log(1.99) / log(100); t = 0 gives log(1) = 0, so the low end needs no
  // logarithm of zero.
  const double log100 = std::log(100.0);
  const CurveCase cases[] = {
      {StretchKind::kPercentile, 25, 0.25},   {StretchKind::kMinMax, 50, 0.5},
      {StretchKind::kSquareRoot, 25, 0.5},    {StretchKind::kSquareRoot, 100, 1},
      {StretchKind::kLogarithmic, 1, std::log(1.99) / log100},
      {StretchKind::kLogarithmic, 100, 1},    {StretchKind::kLogarithmic, 0, 0},
  };
  for (const CurveCase& c : cases) {
    const Stretch stretch{c.kind, 0, 100};
    EXPECT_NEAR(StretchShare(stretch, c.value), c.share, 1e-12) << StretchOptionName(c.kind) << " " << c.value;
    // The tolerance is wider than for the share because the inverse magnifies rounding: near the
    // top of the logarithmic curve, a change in share moves the value about 465 times as much.
    EXPECT_NEAR(StretchValue(stretch, c.share), c.value, 1e-9) << StretchOptionName(c.kind) << " " << c.value;
  }
  // Outside the range the share is clamped, NaN goes to the low end.
  const Stretch linear{StretchKind::kMinMax, 0, 100};
  EXPECT_EQ(StretchShare(linear, -10), 0);
  EXPECT_EQ(StretchShare(linear, 1e9), 1);
  // NaN compares false with every bound, so an ordinary clamp can let it through; it needs
  // handling of its own.
  EXPECT_EQ(StretchShare(linear, std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace karvel

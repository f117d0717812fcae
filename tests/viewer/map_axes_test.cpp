// The map's ticks, scale bar and labels: values in, labels and pixel
// positions out.
#include "core/viewer/map_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/slice/output/slice_outputs.h"
#include "support/small_slice_job.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// An axis, the least spacing wanted between ticks, and the ticks expected on it.
struct TickCase {
  const char* name;
  // pixelLow is the pixel of `low`, not the smaller pixel: on an upward axis it is the larger of
  // the two.
  double low, high, pixelLow, pixelHigh, minSpacing;
  std::vector<std::string> labels;
  std::vector<double> pixels;
};

// The step is the smallest of 1, 2 or 5 times a power of ten that keeps the spacing. Over 400
// pixels for 10 units, 150 pixels are 3.75 units, so the step is 5. All labels of an axis have the
// same decimals, hence "2.0" beside "2.5".
TEST(AxisTicks, FallOnRoundValuesAtTheirPixels) {
  const TickCase cases[] = {
      {"ten metres over 500 px", 0, 10, 0, 500, 100, {"0", "2", "4", "6", "8", "10"}, {0, 100, 200, 300, 400, 500}},
      {"an upward axis", 0, 10, 400, 0, 150, {"0", "5", "10"}, {400, 200, 0}},
      {"ends between ticks", 0.3, 2.1, 0, 180, 60, {"1", "2"}, {70, 170}},
      {"half metres", 2, 3.5, 0, 300, 50, {"2.0", "2.5", "3.0", "3.5"}, {0, 100, 200, 300}},
      {"through zero", -0.4, 0.4, 0, 80, 20, {"-0.4", "-0.2", "0.0", "0.2", "0.4"}, {0, 20, 40, 60, 80}},
      {"projected metres", 500010, 500090, 0, 800, 200, {"500020", "500040", "500060", "500080"},
       {100, 300, 500, 700}},
      {"no room: one interval", 0, 7, 0, 30, 100, {"0"}, {0}},
  };
  for (const TickCase& c : cases) {
    const std::vector<AxisTick> ticks = AxisTicks(c.low, c.high, c.pixelLow, c.pixelHigh, c.minSpacing);
    std::vector<std::string> labels;
    for (const AxisTick& tick : ticks) labels.push_back(tick.label);
    EXPECT_EQ(labels, c.labels) << c.name;
    // Fatal, since the loop below indexes both lists by the same i.
    ASSERT_EQ(ticks.size(), c.pixels.size()) << c.name;
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i].pixel, c.pixels[i], 1e-6) << c.name << " " << i;
  }
}

// An empty, reversed or endless range, an axis without length and a spacing of zero leave no step
// to choose. Each gives an empty list rather than a division by zero or an endless run of ticks.
TEST(AxisTicks, NoneForARangeOrSpanThatHoldsNone) {
  EXPECT_TRUE(AxisTicks(5, 5, 0, 100, 10).empty());
  EXPECT_TRUE(AxisTicks(5, 1, 0, 100, 10).empty());
  EXPECT_TRUE(AxisTicks(0, std::numeric_limits<double>::infinity(), 0, 100, 10).empty());
  EXPECT_TRUE(AxisTicks(0, 1, 50, 50, 10).empty());
  EXPECT_TRUE(AxisTicks(0, 1, 0, 100, 0).empty());
}

TEST(ColourBarTicks, StandWhereTheStretchPutsTheirValuesWithoutCrowding) {
  // A linear bar 101 pixels tall from 10: value 0 at the foot, 100 at the top.
  std::vector<std::pair<std::string, double>> linear;
  // Pixels grow downwards, so 0 stands at 10 + 100 = 110 and 100 at the top, 10. One unit is one
  // pixel here: a spacing of 25 rules out steps of 20, and the next round step is 50.
  for (const AxisTick& t : ColourBarTicks({StretchKind::kMinMax, 0, 100}, 10, 101, 25)) linear.push_back({t.label, t.pixel});
  EXPECT_EQ(linear, (std::vector<std::pair<std::string, double>>{{"0", 110}, {"50", 60}, {"100", 10}}));
  // On the square-root curve the low values spread out and the high ones
  // crowd together: the crowded labels are left out.
  const std::vector<AxisTick> bent = ColourBarTicks({StretchKind::kSquareRoot, 0, 100}, 0, 101, 10);
  ASSERT_GE(bent.size(), 3u);
  EXPECT_EQ(bent.front().label, "0");
  // On this curve the value 25 already stands halfway up, at pixel 50. The values 90 and 100 are
  // at about 5.1 and 0, too close for two labels.
  EXPECT_NEAR(bent[1].pixel, 100 * (1 - std::sqrt(bent[1].value / 100)), 1e-9);
  // Pixels fall as values rise, so the difference is taken from the lower tick to the higher; 6
  // pixels is the least gap.
  for (size_t i = 1; i < bent.size(); ++i) EXPECT_GE(bent[i - 1].pixel - bent[i].pixel, 6) << bent[i].label;
  // The linear axis of the same height keeps all its ticks, so having fewer proves that some were
  // left out.
  EXPECT_LT(bent.size(), AxisTicks(0, 100, 0, 101, 10).size());
}

// A map scale and the room for the bar, then the length, width and label expected.
struct BarCase {
  double unitsPerPixel, maxPixels;
  double length, pixels;
  const char* label;
};

// At 0.05 m a pixel, 150 pixels are 7.5 m; the longest round length below that is 5 m, which takes
// 100 pixels. At 0.004 m, 100 pixels hold 0.4 m, so the bar is 0.2 m and 50 pixels wide.
TEST(ScaleBar, IsTheLongestRoundLengthThatFits) {
  const BarCase cases[] = {
      {0.05, 150, 5, 100, "5 m"},      {0.001, 150, 0.1, 100, "0.1 m"}, {2, 150, 200, 100, "200 m"},
      {0.1, 100, 10, 100, "10 m"},     {0.004, 100, 0.2, 50, "0.2 m"},  {0.0125, 120, 1, 80, "1 m"},
  };
  for (const BarCase& c : cases) {
    const ScaleBar bar = ChooseScaleBar(c.unitsPerPixel, c.maxPixels);
    EXPECT_DOUBLE_EQ(bar.length, c.length) << c.label;
    EXPECT_NEAR(bar.pixels, c.pixels, 1e-9) << c.label;
    EXPECT_EQ(bar.label, c.label);
  }
  EXPECT_EQ(ChooseScaleBar(0.05, 150, "ft").label, "5 ft");
  // A scale of zero or no room gives a bar of length 0, which a caller can test for.
  EXPECT_EQ(ChooseScaleBar(0, 150).length, 0);
  EXPECT_EQ(ChooseScaleBar(0.05, 0).length, 0);
}

struct WindowCase {
  // 0 for slices across X, 1 across Y and 2 for time slices, whose label has no axis letter and is
  // in ns.
  int direction;
  double from, to;
  const char* label;
};

// Both ends are written with only the decimals they need: 20 to 22 has none, 1.25 to 3.75 has two.
TEST(SliceWindowLabel, ShowsTheUnitWithTheFewestDecimalsThatKeepTheEnds) {
  const WindowCase cases[] = {
      {2, 20, 22, "20\u201322 ns"},         {2, 1.25, 3.75, "1.25\u20133.75 ns"},
      {2, -1, 1, "-1\u20131 ns"},           {2, 0.3333, 0.6667, "0.3333\u20130.6667 ns"},
      {0, 0.95, 1.05, "X 0.95\u20131.05 m"}, {1, 0.25, 1.75, "Y 0.25\u20131.75 m"},
  };
  for (const WindowCase& c : cases) {
    SliceSet set;
    set.direction = c.direction;
    set.from = {c.from};
    set.to = {c.to};
    EXPECT_EQ(SliceWindowLabel(set, 0), c.label);
    // The set holds one window, so index 1 is past its end and gives an empty label.
    EXPECT_EQ(SliceWindowLabel(set, 1), "");
  }
}

TEST(AmplitudeLabel, NamesTheRunsMethodFromItsInfFile) {
  test::TempDrives drives;
  // The folder has to exist before the run is saved, since the INF file is read back from it.
  std::filesystem::create_directories(drives.Drive() / "out");
  SliceRun run = test::SmallSliceRun(2);
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  SliceSet set;
  ASSERT_EQ(ReadSliceSet("c:\\out\\GRID.INF", set), kSliceSetRead);
  EXPECT_EQ(AmplitudeLabel(set), "Squared amplitude (counts/8)");
  // Set by hand on the set just read: the method's name stays and only the scale in brackets
  // changes.
  set.expanded = true;
  EXPECT_EQ(AmplitudeLabel(set), "Squared amplitude (expanded to 0-65535, /8)");
  // A set that was not read from a file knows no method and gets the bare word.
  EXPECT_EQ(AmplitudeLabel(SliceSet{}), "Amplitude");
}

}  // namespace
}  // namespace karvel

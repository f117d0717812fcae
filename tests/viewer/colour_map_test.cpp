// Colour maps and the conversion of a slice to pixels.
#include "core/viewer/colour_map.h"

#include <gtest/gtest.h>

#include <cmath>

namespace karvel {
namespace {

TEST(ColourMap, EndsAndMiddlesOfEachMap) {
  struct Case {
    ColourMap map;
    double t;
    Rgb colour;
  };
  const Case cases[] = {
      {ColourMap::kViridis, 0, {68, 1, 84}},      {ColourMap::kViridis, 1, {253, 231, 37}},
      {ColourMap::kGrey, 0, {0, 0, 0}},           {ColourMap::kGrey, 1, {255, 255, 255}},
      {ColourMap::kGrey, 0.5, {128, 128, 128}},   {ColourMap::kDiverging, 0.5, {242, 242, 242}},
      {ColourMap::kDiverging, 0, {59, 76, 192}},  {ColourMap::kDiverging, 1, {180, 4, 38}},
      // Outside the range, and NaN, are clamped.
      {ColourMap::kViridis, -3, {68, 1, 84}},     {ColourMap::kViridis, 7, {253, 231, 37}},
      {ColourMap::kGrey, std::nan(""), {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(MapColour(c.map, c.t), c.colour) << ColourMapName(c.map) << " at " << c.t;
}

// Halfway between two of a map's points each channel is their mean, a half
// rounded up (away from zero, as lround rounds).
TEST(ColourMap, HalfwayBetweenPointsChannelsAreTheMeanRoundedUp) {
  const struct {
    ColourMap map;
    int points;
  } maps[] = {{ColourMap::kViridis, 17}, {ColourMap::kDiverging, 5}};
  for (const auto& m : maps) {
    const int segments = m.points - 1;
    for (int segment = 0; segment < segments; ++segment) {
      const Rgb from = MapColour(m.map, double(segment) / segments);
      const Rgb to = MapColour(m.map, double(segment + 1) / segments);
      const Rgb halfway = MapColour(m.map, (segment + 0.5) / segments);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(halfway[c], (from[c] + to[c] + 1) / 2)
            << ColourMapName(m.map) << " segment " << segment << " channel " << c;
      }
    }
  }
}

TEST(ColourMap, ViridisGetsLighterAllTheWay) {
  // A perceptual map: brightness rises steadily from one end to the other.
  double previous = -1;
  for (int step = 0; step <= 64; ++step) {
    const Rgb c = MapColour(ColourMap::kViridis, step / 64.0);
    const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    EXPECT_GT(luma, previous) << step;
    previous = luma;
  }
}

TEST(ColourMap, RangeShareOfAnEmptyRangeIsZero) {
  EXPECT_DOUBLE_EQ(RangeShare(5, 0, 10), 0.5);
  EXPECT_DOUBLE_EQ(RangeShare(5, 3, 3), 0);
  EXPECT_DOUBLE_EQ(RangeShare(5, 4, 3), 0);
}

TEST(ColourMap, SlicePixelsPutNorthOrTimeZeroOnTop) {
  SliceGrid slice;
  slice.columns = 2;
  slice.rows = 2;
  slice.values = {0, 0, 10, 10};  // row 0 low, row 1 high
  const uint32_t dark = 0x440154, bright = 0xFDE725;
  EXPECT_EQ(SlicePixels(slice, ColourMap::kViridis, 0, 10, true), (std::vector<uint32_t>{bright, bright, dark, dark}));
  EXPECT_EQ(SlicePixels(slice, ColourMap::kViridis, 0, 10, false), (std::vector<uint32_t>{dark, dark, bright, bright}));
  // Values beyond the range take the end colours.
  EXPECT_EQ(SlicePixels(slice, ColourMap::kViridis, 2, 8, false), (std::vector<uint32_t>{dark, dark, bright, bright}));
}

}  // namespace
}  // namespace karvel

/*
 * Checks how float samples become an RGBA picture, and how such pictures are thinned out or
 * joined. Samples go in trace by trace, each trace becomes a pixel column, and the tests read
 * single pixels back, mostly through one helper that also insists on opaque grey. Data with
 * negative values are scaled evenly about zero, data without them from zero up to the peak. Shrink
 * and SideBySide are tested on rendered pictures, so their expected greys depend on that scaling.
 */
#include "core/radargram/radargram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace karvel {
namespace {

// Grey level of pixel (x, y), after checking that it is opaque grey.
int GreyAt(const RgbaPicture& picture, int x, int y) {
  // Rows are stored one after another, four bytes a pixel, without padding: pixel (1, 2) of a
  // picture 2 wide starts at byte (2 * 2 + 1) * 4 = 20.
  const uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  EXPECT_EQ(pixel[0], pixel[1]);
  EXPECT_EQ(pixel[1], pixel[2]);
  EXPECT_EQ(pixel[3], 255);
  return pixel[0];
}

TEST(Radargram, TracesRunAcrossAndSamplesDown) {
  // Two traces of three samples: trace 0 = {-2, 0, 2}, trace 1 = {1, -1, 0}.
  const std::vector<float> values = {-2, 0, 2, 1, -1, 0};
  // Sample s of trace t is values[t * 3 + s] and lands on pixel (t, s).
  const RgbaPicture picture = RenderRadargram(values, 2, 3);
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 3);
  ASSERT_EQ(picture.rgba.size(), 2u * 3u * 4u);
  EXPECT_EQ(GreyAt(picture, 0, 0), 0);    // -peak: black
  EXPECT_EQ(GreyAt(picture, 0, 1), 128);  // zero: the middle of the scale
  EXPECT_EQ(GreyAt(picture, 0, 2), 255);  // +peak: white
  // The peak is 2, so 1 lies at (1 + 2) / 4 of the scale: 0.75 * 255 = 191.25, drawn as 191. In
  // the same way -1 gives 63.75, drawn as 64.
  EXPECT_EQ(GreyAt(picture, 1, 0), 191);
  EXPECT_EQ(GreyAt(picture, 1, 1), 64);
}

TEST(Radargram, ScaleFollowsTheDataAndTheGain) {
  struct Case {
    const char* name;
    std::vector<float> values;
    double gain;
    std::vector<int> greys;  // of the one trace, top down
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // With peak 4 and gain 2, -1 becomes -2 and lies at (-2 + 4) / 8 = 0.25, grey 64, while 4
  // becomes 8 and is held at 255. The NaN must not disturb the peak either, as its neighbours
  // still reach 0 and 255.
  const Case cases[] = {
      {"an envelope starts at the foot of the scale", {0, 2, 4}, 1, {0, 128, 255}},
      {"gain 2 saturates the strong half", {-4, -1, 1, 4}, 2, {0, 64, 191, 255}},
      {"a gain of 0 counts as 1", {0, 2, 4}, 0, {0, 128, 255}},
      {"zeros are drawn at the middle", {0, 0}, 1, {128, 128}},
      {"NaN is drawn as zero", {-1, nan, 1}, 1, {0, 128, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbaPicture picture = RenderRadargram(c.values, 1, static_cast<int>(c.values.size()), {ColourMap::kGrey, c.gain});
    for (std::size_t y = 0; y < c.greys.size(); ++y) EXPECT_EQ(GreyAt(picture, 0, static_cast<int>(y)), c.greys[y]);
  }
}

TEST(Radargram, ShortDataAreDrawnAsZeroAndEmptyShapesGiveNoPicture) {
  const std::vector<float> values = {-1, 1, 1};  // the fourth sample is missing
  const RgbaPicture picture = RenderRadargram(values, 2, 2);
  ASSERT_EQ(picture.rgba.size(), 16u);
  // The -1 makes the scale two-sided, so the missing sample, taken as zero, falls on 128.
  EXPECT_EQ(GreyAt(picture, 1, 1), 128);
  EXPECT_TRUE(RenderRadargram(values, 0, 2).rgba.empty());
  EXPECT_TRUE(RenderRadargram(values, 2, -1).rgba.empty());
}

TEST(Radargram, ColourMapsOtherThanGreyAreUsed) {
  const std::vector<float> values = {0, 1};
  const RgbaPicture picture = RenderRadargram(values, 1, 2, {ColourMap::kViridis, 1});
  const Rgb top = MapColour(ColourMap::kViridis, 0), foot = MapColour(ColourMap::kViridis, 1);
  // Without negative values, 0 and 1 are the two ends of the map. The colours are bytes 0 to 2 and
  // 4 to 6, as byte 3 is the first pixel's alpha.
  EXPECT_EQ(std::vector<uint8_t>(picture.rgba.begin(), picture.rgba.begin() + 3), std::vector<uint8_t>(top.begin(), top.end()));
  EXPECT_EQ(std::vector<uint8_t>(picture.rgba.begin() + 4, picture.rgba.begin() + 7),
            std::vector<uint8_t>(foot.begin(), foot.end()));
}

TEST(Radargram, ShrinkKeepsEveryNthPixelAndNeverEnlarges) {
  // Five traces of 1..5 over seven samples.
  std::vector<float> values;
  // Trace t is seven copies of -t, so the values run from 0 to -4 and each trace has a grey of its
  // own.
  for (int t = 0; t < 5; ++t) values.insert(values.end(), 7, static_cast<float>(-t));
  const RgbaPicture picture = RenderRadargram(values, 5, 7);
  // The limits are 2 wide and 3 high. Five columns need a step of 5 / 2 rounded up, 3, and seven
  // rows a step of 7 / 3 rounded up, also 3.
  const RgbaPicture small = Shrink(picture, 2, 3);
  ASSERT_EQ(small.width, 2);   // every third trace: 0 and 3
  ASSERT_EQ(small.height, 3);  // every third sample: 0, 3, 6
  EXPECT_EQ(GreyAt(small, 1, 2), GreyAt(picture, 3, 6));
  EXPECT_EQ(GreyAt(small, 0, 1), GreyAt(picture, 0, 3));
  const RgbaPicture same = Shrink(picture, 50, 50);
  EXPECT_EQ(same.width, 5);
  EXPECT_EQ(same.rgba, picture.rgba);
}

TEST(Radargram, SideBySideKeepsBothAndPadsTheShorterTransparent) {
  const RgbaPicture left = RenderRadargram(std::vector<float>{1, 1, 1}, 1, 3);
  const RgbaPicture right = RenderRadargram(std::vector<float>{-1, 1}, 2, 1);
  // The width is 1 + 2 + 2 = 5, the left picture, the gap and the right one, so the right picture
  // starts at column 3. The height is that of the taller picture.
  const RgbaPicture both = SideBySide(left, right, 2);
  ASSERT_EQ(both.width, 5);
  ASSERT_EQ(both.height, 3);
  EXPECT_EQ(GreyAt(both, 0, 2), 255);
  EXPECT_EQ(both.rgba[(0 * 5 + 1) * 4 + 3], 0);  // the gap
  EXPECT_EQ(GreyAt(both, 3, 0), 0);
  EXPECT_EQ(GreyAt(both, 4, 0), 255);
  // Only the alpha byte is checked, here (1 * 5 + 3) * 4 + 3 = 35; GreyAt would fail on a
  // transparent pixel.
  EXPECT_EQ(both.rgba[(1 * 5 + 3) * 4 + 3], 0);  // below the shorter picture
}

}  // namespace
}  // namespace karvel

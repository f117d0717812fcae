// The contact sheet drawn in parts, as `karvel-cli draw` draws them at once
// on several threads: every part keeps to its own band of pixel rows, and
// the parts in any order make the sheet drawn in one piece.
#include "core/viewer/slice_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

// `count` slices of a 30 x 12 grid of 0.5 m cells, each a ramp of its own
// range, with a corner of empty cells.
SliceSet RampSet(int count) {
  std::vector<SliceGrid> grids;
  for (int s = 0; s < count; ++s) {
    SliceGrid grid;
    grid.columns = 30;
    grid.rows = 12;
    for (int c = 0; c < grid.columns; ++c) grid.across.push_back(c * 0.5);
    for (int r = 0; r < grid.rows; ++r) grid.along.push_back(r * 0.5);
    for (int r = 0; r < grid.rows; ++r) {
      for (int c = 0; c < grid.columns; ++c) {
        grid.values.push_back((s + 1) * (c + 3.0 * r));
        grid.empty.push_back(c < 2 && r < 2);
      }
    }
    grid.filled.assign(grid.values.size(), 0);
    grid.low = 0;
    grid.high = grid.values.back();
    grids.push_back(std::move(grid));
  }
  return SetOfGrids(std::move(grids));
}

struct SheetCase {
  int slices;
  int dpi;
  StretchKind stretch;
};

class ContactSheetPartsTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(ContactSheetPartsTest, EachPartKeepsToItsRowsAndThePartsMakeTheSheet) {
  const SheetCase c = GetParam();
  const SliceSet set = RampSet(c.slices);
  std::vector<std::string> labels;
  // Labels wider than a tile, with descenders, to reach as far as a label can.
  for (int s = 0; s < c.slices; ++s)
    labels.push_back(StringPrintf("%02d  qjgy a label far wider than its tile", s + 1));
  DrawOptions options;
  options.dpi = c.dpi;
  options.stretch = c.stretch;
  const FigureText text;
  ASSERT_TRUE(text.Ready()) << "no sans font: the texts are what could cross from one part into the next";

  const int rows = ContactSheetRows(set);
  EXPECT_EQ(rows, (c.slices + 4) / 5);
  const auto drawPart = [&](RgbImage& sheet, int part) {
    if (part < rows)
      DrawContactSheetRow(sheet, set, labels, options, text, part);
    else
      DrawContactSheetFoot(sheet, set, options, text);
  };
  // The first and last pixel rows each part changes on a white page.
  int previousLast = -1;
  for (int part = 0; part <= rows; ++part) {
    RgbImage alone = ContactSheetPage(set, options);
    drawPart(alone, part);
    int first = -1, last = -1;
    for (int y = 0; y < alone.height; ++y) {
      const auto row = alone.rgb.begin() + static_cast<std::ptrdiff_t>(y) * alone.width * 3;
      if (std::any_of(row, row + alone.width * 3, [](uint8_t v) { return v != 255; })) {
        if (first < 0) first = y;
        last = y;
      }
    }
    ASSERT_GE(first, 0) << "part " << part << " draws nothing";
    EXPECT_GT(first, previousLast) << "part " << part << " reaches into the part above it";
    previousLast = last;
  }
  RgbImage backwards = ContactSheetPage(set, options);
  for (int part = rows; part >= 0; --part) drawPart(backwards, part);
  const RgbImage whole = ContactSheet(set, labels, options, text);
  ASSERT_EQ(backwards.width, whole.width);
  ASSERT_EQ(backwards.height, whole.height);
  EXPECT_TRUE(backwards.rgb == whole.rgb);
}

INSTANTIATE_TEST_SUITE_P(Sheets, ContactSheetPartsTest,
                         ::testing::Values(SheetCase{1, 96, StretchKind::kPercentile},
                                           SheetCase{7, 96, StretchKind::kCommon},
                                           SheetCase{12, 96, StretchKind::kMinMax},
                                           SheetCase{10, 300, StretchKind::kPercentile},
                                           SheetCase{11, 300, StretchKind::kCommon}),
                         [](const ::testing::TestParamInfo<SheetCase>& shown) {
                           return StringPrintf("Slices%dDpi%dStretch%d", shown.param.slices, shown.param.dpi,
                                               static_cast<int>(shown.param.stretch));
                         });

}  // namespace
}  // namespace karvel

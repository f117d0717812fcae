/*
 * Draws slices into pictures in memory: one as a figure with axes, scale bar and colour bar, all
 * of them as a contact sheet of tiles, or one bare at a pixel per cell. Cells are coloured in
 * DrawMap with a stretch from SliceStretch, and lettering goes through the caller's FigureText.
 * The sheet can be drawn in pieces: ContactSheetPage makes the blank page, then the rows and the
 * foot draw into bands of their own. Each piece works out the layout afresh, so all of them need
 * the same set and options.
 */
#include "core/viewer/slice_figure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/string_printf.h"
#include "core/viewer/map_axes.h"
#include "core/viewer/map_frame.h"

namespace karvel {
namespace {

using Colour = std::array<uint8_t, 3>;

constexpr Colour kInk = {30, 30, 30};
constexpr Colour kFrame = {90, 90, 90};
// Empty cells: a light grey no colour map uses, apart from the white page.
constexpr Colour kNoData = {214, 214, 214};

// The map's width when no figure width is given: 8 pixels a cell, within
// what a page shows well.
constexpr int kCellPixels = 8;
constexpr int kMinMapWidth = 480;
constexpr int kMaxMapWidth = 1600;
// No map grows taller than this, whatever the cells' shape.
constexpr int kMaxMapHeight = 8000;
// Slices per row of the contact sheet, and its tiles' width.
constexpr int kSheetColumns = 5;
constexpr int kSheetCellPixels = 4;
constexpr int kMinTileWidth = 160;
constexpr int kMaxTileWidth = 320;

// Sizes of the figure's parts at its resolution (96 dpi is the unit).
struct Metrics {
  explicit Metrics(int dpi) : scale(dpi / 96.0) {}
  // Never less than one pixel, so thin parts survive a low resolution. At 300 dpi the scale is
  // 3.125 and 12 becomes 37.5, rounded to 38.
  int Px(double at96) const { return std::max(1, static_cast<int>(std::lround(at96 * scale))); }
  double scale;
};

// Clipped to the picture, so callers may pass boxes that reach over its edge; a width or height of
// 0 draws nothing.
void FillRect(RgbImage& image, int left, int top, int width, int height, Colour colour) {
  const int x0 = std::max(0, left), x1 = std::min(image.width, left + width);
  for (int y = std::max(0, top); y < std::min(image.height, top + height); ++y) {
    for (int x = x0; x < x1; ++x) image.Set(x, y, colour);
  }
}

// The lines lie one pixel outside the box and so cover none of its content; the upper and lower
// ones are two pixels longer to close the corners.
void Frame(RgbImage& image, int left, int top, int width, int height, Colour colour) {
  FillRect(image, left - 1, top - 1, width + 2, 1, colour);
  FillRect(image, left - 1, top + height, width + 2, 1, colour);
  FillRect(image, left - 1, top, 1, height, colour);
  FillRect(image, left + width, top, 1, height, colour);
}

Colour RgbOf(uint32_t pixel) {
  return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

// Draws the slice into the box, each cell once coloured through the map's
// table; pixel columns and rows are mapped to cells once, and a pixel row
// that shows the same cells as the one above is copied from it.
void DrawMap(RgbImage& image, const SliceSet& set, std::size_t index, const Stretch& stretch, ColourMap map, int left,
             int top, int width, int height) {
  const SliceGrid& grid = set.slices[index];
  // The loop below writes straight into the buffer without the bounds test of Set, so a box not
  // wholly inside the picture is left undrawn, not clipped.
  if (grid.columns < 1 || grid.rows < 1 || width < 1 || height < 1 || left < 0 || top < 0 ||
      left + width > image.width || top + height > image.height) {
    return;
  }
  const std::vector<uint32_t> cells = StretchedPixels(grid, map, stretch, set.direction == 2);
  std::vector<int> cellOfColumn(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // Three columns over 8 pixels give cells 0 0 0 1 1 1 2 2. The product is taken in long long
    // because pixel times columns can exceed an int.
    cellOfColumn[static_cast<std::size_t>(x)] = std::min(grid.columns - 1, static_cast<int>(
                                                              static_cast<long long>(x) * grid.columns / width));
  }
  const std::size_t lineBytes = static_cast<std::size_t>(width) * 3;
  // Matches no row, so the first line is always coloured and the copy below never reaches above
  // the box.
  int previousRow = -1;
  for (int y = 0; y < height; ++y) {
    const int row = std::min(grid.rows - 1, static_cast<int>(static_cast<long long>(y) * grid.rows / height));
    uint8_t* line = image.rgb.data() + (static_cast<std::size_t>(top + y) * image.width + left) * 3;
    if (row == previousRow) {
      // The line above starts a whole picture width back, not a box width, since the box may be
      // narrower than the picture.
      std::memcpy(line, line - static_cast<std::ptrdiff_t>(image.width) * 3, lineBytes);
      continue;
    }
    previousRow = row;
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel =
          cells[static_cast<std::size_t>(row) * grid.columns + static_cast<std::size_t>(cellOfColumn[x])];
      // Zero in the top byte, the alpha, marks a cell without a value; RgbOf drops that byte, so
      // it has to be tested here.
      const Colour colour = (pixel >> 24) == 0 ? kNoData : RgbOf(pixel);
      std::copy(colour.begin(), colour.end(), line + static_cast<std::ptrdiff_t>(x) * 3);
    }
  }
}

// A vertical colour bar from the map's top colour down to its bottom one.
void DrawColourBar(RgbImage& image, ColourMap map, int left, int top, int width, int height) {
  // The share runs from 1 at the top to 0 at the bottom: 1, 0.75, 0.5, 0.25, 0 for a height of 5.
  // A single row takes 0, as there is no span to divide by.
  for (int y = 0; y < height; ++y) {
    FillRect(image, left, top + y, width, 1, MapColour(map, height > 1 ? 1 - static_cast<double>(y) / (height - 1) : 0));
  }
  Frame(image, left, top, width, height, kFrame);
}

// The extent of the cell block along the slice's columns and rows.
struct Extent {
  double lowAcross, highAcross, lowAlong, highAlong;
};

// The origin is the centre of the first cell, so the extent reaches half a cell beyond the outer
// centres: origin 0 with 4 columns of 0.5 gives -0.25 to 1.75. A cell size that is not positive
// counts as 1.
Extent ExtentOf(const SliceSet& set) {
  const double cellAcross = set.cellAcross > 0 ? set.cellAcross : 1, cellAlong = set.cellAlong > 0 ? set.cellAlong : 1;
  return {set.originAcross - cellAcross / 2, set.originAcross + (set.Columns() - 0.5) * cellAcross,
          set.originAlong - cellAlong / 2, set.originAlong + (set.Rows() - 0.5) * cellAlong};
}

// The widest of the tick labels.
int LabelsWidth(const std::vector<AxisTick>& ticks, const FigureText& text, int pixels) {
  int widest = 0;
  for (const AxisTick& tick : ticks) widest = std::max(widest, text.Width(tick.label, pixels));
  return widest;
}

}  // namespace

FigureNames FigureNamesOf(const SliceSet& set) {
  FigureNames names;
  // Entry k of each list belongs to slice k, while the numbers shown count from 1. The stem is
  // added before the title, which reads it back.
  for (int k = 0; k < set.SliceCount(); ++k) {
    const std::string window = SliceWindowLabel(set, static_cast<std::size_t>(k));
    names.stems.push_back(SliceFileName(set.name, k + 1, ""));
    names.titles.push_back(names.stems.back() + ", " + window + ", " + AmplitudeLabel(set));
    names.labels.push_back(StringPrintf("%02d  ", k + 1) + window);
  }
  return names;
}

// Six significant digits at most, so a range of -12.5 to 300 ends the name in
// "_values_-12.5-300.png", and ranges that differ only beyond them share a name.
std::string FigureFileName(const std::string& stem, const SliceGrid& slice) {
  return stem + "_values_" + StringPrintf("%g", slice.low) + "-" + StringPrintf("%g", slice.high) + ".png";
}

// The set counts as horizontal, and the first grid gives the origin and cell size for all, so the
// grids should share one geometry.
SliceSet SetOfGrids(std::vector<SliceGrid> slices) {
  SliceSet set;
  set.direction = 2;
  set.slices = std::move(slices);
  if (set.slices.empty()) return set;
  const SliceGrid& first = set.slices.front();
  set.originAcross = first.across.empty() ? 0 : first.across.front();
  set.originAlong = first.along.empty() ? 0 : first.along.front();
  // The centres span one step fewer than there are columns: 10 columns from 0 to 4.5 are 0.5
  // apart. A lone centre has no spacing and gets 1.
  set.cellAcross = first.across.size() > 1 ? (first.across.back() - first.across.front()) / (first.columns - 1) : 1;
  set.cellAlong = first.along.size() > 1 ? (first.along.back() - first.along.front()) / (first.rows - 1) : 1;
  set.low = first.low;
  set.high = first.high;
  // The set's range must cover each slice, not just the first.
  for (const SliceGrid& grid : set.slices) {
    set.low = std::min(set.low, grid.low);
    set.high = std::max(set.high, grid.high);
  }
  return set;
}

RgbImage SliceFigure(const SliceSet& set, std::size_t index, const std::string& title, const DrawOptions& options,
                     const FigureText& text) {
  const Metrics m(options.dpi);
  const int font = m.Px(12), titleFont = m.Px(15), pad = m.Px(8), tick = m.Px(5), barWidth = m.Px(18);
  // At 96 dpi the font of 12 gives lines of 17 pixels (from 16.8) and a midline of 4 (from 4.2).
  const int line = static_cast<int>(std::lround(font * 1.4));
  const int midline = static_cast<int>(std::lround(font * 0.35));  // half a capital's height
  const Extent extent = ExtentOf(set);
  const bool horizontal = set.direction == 2;
  // Worked out once and shared, so that the colour bar's values match the colours in the map.
  const Stretch stretch = SliceStretch(options.stretch, set.slices, index);
  // The axes' titles as the viewer's map has them.
  const MapFrame frame = FrameOfMap(set, std::nullopt);
  // With no placement given, the frame has no offsets or north arrow, and the axes read in the
  // set's own coordinates.
  const std::string& yCaption = frame.alongTitle;
  const std::string& xCaption = frame.acrossTitle;
  const std::string barCaption = AmplitudeLabel(set);

  // Margins from the widest labels the axes and the colour bar can carry.
  constexpr int kProvisional = 1000;
  // The map's size depends on the margins and the margins on the labels. The labels are therefore
  // measured on an assumed length of 1000 pixels, and the ticks are laid out again once the size
  // is known.
  const int yLabels = LabelsWidth(AxisTicks(extent.lowAlong, extent.highAlong, 0, kProvisional, line * 2), text, font);
  const int barLabels = LabelsWidth(ColourBarTicks(stretch, 0, kProvisional, 2 * line), text, font);
  // Half the caption's width counts because it is centred on the map's left edge.
  const int left = pad + std::max(yLabels, text.Width(yCaption, font) / 2) + pad / 2 + tick;
  const int right = 2 * pad + barWidth + tick + pad / 2 + barLabels + pad;
  // Room for the title and, below it, the line that holds the captions of the vertical axis and
  // the colour bar.
  const int top = pad + static_cast<int>(std::lround(titleFont * 1.5)) + line;
  const int scaleHeight = m.Px(4);
  // From the map down: ticks, their values, the axis's name, a gap, then the scale bar and its
  // label.
  const int bottom = tick + 2 * line + pad + scaleHeight + line + pad;

  const int columns = std::max(1, set.Columns()), rows = std::max(1, set.Rows());
  // A given figure width leaves the map what the margins do not take, but at least 16 pixels.
  // Otherwise 40 columns would make 320 and are raised to 480, 100 make 800, and 300 are held at
  // 1600.
  const int mapWidth = std::max(
      16, options.width > 0 ? options.width - left - right : std::clamp(columns * kCellPixels, kMinMapWidth, kMaxMapWidth));
  const double pixelsPerAcross = static_cast<double>(mapWidth) / columns;
  // Only horizontal slices have metres on both axes and keep their true shape: cells 0.1 across
  // and 0.05 along, 8 pixels wide, are 4 pixels high. Vertical slices run in time, so their cells
  // are drawn square.
  const double aspect = horizontal && set.cellAcross > 0 && set.cellAlong > 0 ? set.cellAlong / set.cellAcross : 1;
  const int mapHeight =
      std::clamp(static_cast<int>(std::lround(rows * pixelsPerAcross * aspect)), 16, kMaxMapHeight);
  int width = left + mapWidth + right;
  // A requested width is kept even if the title is longer. A free one grows to hold the title, and
  // the two captions side by side, since they share a line.
  if (options.width <= 0) {
    width = std::max({width, 2 * pad + text.Width(title, titleFont),
                      3 * pad + text.Width(yCaption, font) + text.Width(barCaption, font)});
  }
  RgbImage image(width, top + mapHeight + bottom, 255);

  const int mapLeft = left, mapTop = top, mapBottom = top + mapHeight;
  DrawMap(image, set, index, stretch, options.map, mapLeft, mapTop, mapWidth, mapHeight);
  Frame(image, mapLeft, mapTop, mapWidth, mapHeight, kFrame);

  // Along the foot: ticks with their values, the axis's name, the scale bar.
  const int xLabels = LabelsWidth(AxisTicks(extent.lowAcross, extent.highAcross, 0, kProvisional, 4 * font), text, font);
  // Labels are centred on their ticks, so a spacing of the widest one plus two pads keeps
  // neighbours apart.
  for (const AxisTick& t : AxisTicks(extent.lowAcross, extent.highAcross, mapLeft, mapLeft + mapWidth, xLabels + 2 * pad)) {
    // A tick at the very end of the range falls one pixel past the last column and is pulled back
    // onto it.
    const int x = std::min(mapLeft + mapWidth - 1, static_cast<int>(std::lround(t.pixel)));
    FillRect(image, x, mapBottom + 1, 1, tick, kInk);
    text.Draw(image, x - text.Width(t.label, font) / 2, mapBottom + tick + font, t.label, font, kInk);
  }
  text.Draw(image, mapLeft + (mapWidth - text.Width(xCaption, font)) / 2, mapBottom + tick + line + font, xCaption, font,
            kInk);
  // Units per cell over pixels per cell: cells of 0.1 at 8 pixels give 0.0125 a pixel. A map 800
  // wide allows a bar of 266 pixels or 3.33 units, so the round length is 2, drawn 160 pixels
  // long.
  const ScaleBar bar = ChooseScaleBar(pixelsPerAcross > 0 ? (set.cellAcross > 0 ? set.cellAcross : 1) / pixelsPerAcross : 0,
                                      mapWidth / 3.0);
  if (bar.length > 0) {
    const int barTop = mapBottom + tick + 2 * line + pad, barPixels = static_cast<int>(std::lround(bar.pixels));
    FillRect(image, mapLeft, barTop, barPixels, scaleHeight, kInk);
    // The end strokes are three times as tall as the bar and start one bar height above it, which
    // centres them on it.
    FillRect(image, mapLeft, barTop - scaleHeight, 1, 3 * scaleHeight, kInk);
    FillRect(image, mapLeft + barPixels - 1, barTop - scaleHeight, 1, 3 * scaleHeight, kInk);
    text.Draw(image, mapLeft + barPixels + pad, barTop + scaleHeight / 2 + midline, bar.label, font, kInk);
  }

  // Up the side: ticks with their values; the axis's name above them.
  const double yFrom = horizontal ? mapBottom : mapTop, yTo = horizontal ? mapTop : mapBottom;
  // Values rise up the page in a horizontal slice and down it in a vertical one, hence the swapped
  // pixel ends.
  for (const AxisTick& t : AxisTicks(extent.lowAlong, extent.highAlong, yFrom, yTo, line * 2)) {
    const int y = std::min(mapBottom - 1, static_cast<int>(std::lround(t.pixel)));
    FillRect(image, mapLeft - 1 - tick, y, tick, 1, kInk);
    text.Draw(image, mapLeft - 1 - tick - pad / 2 - text.Width(t.label, font), y + midline, t.label, font, kInk);
  }
  text.Draw(image, std::max(pad, mapLeft - text.Width(yCaption, font) / 2), mapTop - pad, yCaption, font, kInk);

  // The colour bar with its values and the amplitude's name.
  const int barLeft = mapLeft + mapWidth + 2 * pad;
  // As tall as the map and starting level with it; the ticks below are placed with the same top
  // and height.
  DrawColourBar(image, options.map, barLeft, mapTop, barWidth, mapHeight);
  for (const AxisTick& t : ColourBarTicks(stretch, mapTop, mapHeight, 2 * line)) {
    const int y = static_cast<int>(std::lround(t.pixel));
    FillRect(image, barLeft + barWidth + 1, y, tick, 1, kInk);
    text.Draw(image, barLeft + barWidth + 1 + tick + pad / 2, y + midline, t.label, font, kInk);
  }
  // Aligned to the page's right edge, so a caption wider than the bar runs out over the map's
  // upper margin, not off the page.
  text.Draw(image, width - pad - text.Width(barCaption, font), mapTop - pad, barCaption, font, kInk);
  text.Draw(image, pad, pad + titleFont, title, titleFont, kInk);
  return image;
}

namespace {

// Where the contact sheet's parts lie, from the set's shape and the options.
struct SheetLayout {
  SheetLayout(const SliceSet& set, const DrawOptions& options) : m(options.dpi) {
    font = m.Px(11);
    pad = m.Px(8);
    gap = m.Px(12);
    barHeight = m.Px(8);
    line = static_cast<int>(std::lround(font * 1.4));
    common = options.stretch == StretchKind::kCommon;
    const int columns = std::max(1, set.Columns()), rows = std::max(1, set.Rows());
    // Four pixels a cell within 160 to 320: 60 columns make a tile 240 wide, and 30 rows of square
    // cells then make it 120 high.
    tileWidth = std::clamp(columns * kSheetCellPixels, kMinTileWidth, kMaxTileWidth);
    const double aspect = set.direction == 2 && set.cellAcross > 0 && set.cellAlong > 0 ? set.cellAlong / set.cellAcross
                                                                                        : 1;
    tileHeight = std::clamp(static_cast<int>(std::lround(rows * aspect * tileWidth / columns)), 8, kMaxMapHeight / 4);
    // With a common stretch one bar in the foot serves the whole sheet; otherwise each tile needs
    // room for its own bar and a line of values.
    const int underTile = common ? 0 : m.Px(3) + barHeight + line;
    cellWidth = tileWidth + gap;
    cellHeight = line + tileHeight + underTile + gap;
    count = set.SliceCount();
    // Fewer than five slices make a narrower sheet, and an empty set still counts one column so
    // that the page has a width.
    const int sheetColumns = std::clamp(count, 1, kSheetColumns);
    sheetRows = ContactSheetRows(set);
    // The last column's gap is left off: five tiles of 240 with gaps of 12 make 5 * 252 - 12 =
    // 1248.
    inner = sheetColumns * cellWidth - gap;
    footer = line + (common ? barHeight + m.Px(4) + line : 0);
  }
  Metrics m;
  int font, pad, gap, barHeight, line;
  bool common;
  int tileWidth, tileHeight, cellWidth, cellHeight, count, sheetRows, inner, footer;
};

// A horizontal colour bar of the sheet with the values of `stretch` at `ticks`.
void DrawSheetBar(RgbImage& sheet, const SheetLayout& at, const DrawOptions& options, const FigureText& text, int left,
                  int top, int width, const Stretch& stretch, const std::vector<AxisTick>& ticks) {
  for (int x = 0; x < width; ++x) {
    FillRect(sheet, left + x, top, 1, at.barHeight, MapColour(options.map, width > 1 ? x / double(width - 1) : 0));
  }
  Frame(sheet, left, top, width, at.barHeight, kFrame);
  for (const AxisTick& t : ticks) {
    // The position comes from the stretch's curve, not from the tick's pixel, so a value stands
    // under its own colour and callers may leave the pixel at 0.
    const int x = left + static_cast<int>(std::lround((width - 1) * StretchShare(stretch, t.value)));
    const int labelWidth = text.Width(t.label, at.font);
    // Labels at the ends are pushed inwards to stay within the bar and clear of the next tile.
    text.Draw(sheet, std::clamp(x - labelWidth / 2, left, left + width - labelWidth),
              top + at.barHeight + at.m.Px(2) + at.font, t.label, at.font, kInk);
  }
}

}  // namespace

// Rounds up, so 11 slices take (11 + 4) / 5 = 3 rows; an empty set still has one.
int ContactSheetRows(const SliceSet& set) {
  return std::max(1, (set.SliceCount() + kSheetColumns - 1) / kSheetColumns);
}

RgbImage ContactSheetPage(const SliceSet& set, const DrawOptions& options) {
  const SheetLayout at(set, options);
  return RgbImage(at.inner + 2 * at.pad, at.pad + at.sheetRows * at.cellHeight + at.footer + at.pad, 255);
}

void DrawContactSheetFoot(RgbImage& sheet, const SliceSet& set, const DrawOptions& options, const FigureText& text) {
  const SheetLayout at(set, options);
  const int footTop = at.pad + at.sheetRows * at.cellHeight;
  text.Draw(sheet, at.pad, footTop + at.font, AmplitudeLabel(set) + ", " + StretchLabel(options.stretch), at.font,
            kInk);
  if (at.common && at.count > 0) {
    // Under a common stretch the first slice can speak for all of them, which is why there must be
    // at least one.
    const Stretch stretch = SliceStretch(options.stretch, set.slices, 0);
    DrawSheetBar(sheet, at, options, text, at.pad, footTop + at.line, at.inner, stretch,
                 AxisTicks(stretch.low, stretch.high, 0, at.inner, 8 * at.font));
  }
}

// Expects a sheet from ContactSheetPage for the same set and options; a tile's map that does not
// fit the picture is left out.
void DrawContactSheetRow(RgbImage& sheet, const SliceSet& set, const std::vector<std::string>& labels,
                         const DrawOptions& options, const FigureText& text, int row) {
  const SheetLayout at(set, options);
  // The last row may be short: with 11 slices, row 2 draws only slice 10. A row past the end draws
  // nothing.
  for (int s = row * kSheetColumns; s < std::min(at.count, (row + 1) * kSheetColumns); ++s) {
    const int left = at.pad + (s % kSheetColumns) * at.cellWidth, top = at.pad + row * at.cellHeight;
    // Slices beyond the list go unlabelled. The choice yields a temporary string, which the
    // reference keeps alive to the end of the loop body.
    const std::string& label = static_cast<std::size_t>(s) < labels.size() ? labels[static_cast<std::size_t>(s)] : "";
    text.Draw(sheet, left, top + at.font, label, at.font, kInk);
    const Stretch stretch = SliceStretch(options.stretch, set.slices, static_cast<std::size_t>(s));
    DrawMap(sheet, set, static_cast<std::size_t>(s), stretch, options.map, left, top + at.line, at.tileWidth,
            at.tileHeight);
    Frame(sheet, left, top + at.line, at.tileWidth, at.tileHeight, kFrame);
    if (!at.common) {
      // Only the ends: a small bar has no room for more.
      std::vector<AxisTick> ends = {{stretch.low, 0, StringPrintf("%.4g", stretch.low)},
                                    {stretch.high, 0, StringPrintf("%.4g", stretch.high)}};
      DrawSheetBar(sheet, at, options, text, left, top + at.line + at.tileHeight + at.m.Px(3), at.tileWidth, stretch,
                   ends);
    }
  }
}

// Does in one call what a caller can do piece by piece with the page, its rows and its foot.
RgbImage ContactSheet(const SliceSet& set, const std::vector<std::string>& labels, const DrawOptions& options,
                      const FigureText& text) {
  RgbImage sheet = ContactSheetPage(set, options);
  for (int row = 0; row < ContactSheetRows(set); ++row) DrawContactSheetRow(sheet, set, labels, options, text, row);
  DrawContactSheetFoot(sheet, set, options, text);
  return sheet;
}

// One pixel per cell with no frame or lettering, and at least 1 by 1. The index must be that of an
// existing slice, as DrawMap does not check it.
RgbImage SliceRaster(const SliceSet& set, std::size_t index, const DrawOptions& options) {
  RgbImage image(std::max(1, set.Columns()), std::max(1, set.Rows()));
  DrawMap(image, set, index, SliceStretch(options.stretch, set.slices, index), options.map, 0, 0, image.width,
          image.height);
  return image;
}

}  // namespace karvel

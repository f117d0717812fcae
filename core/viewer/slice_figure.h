// Pictures of slices for reports: a figure per slice (the map with axes in
// survey units, a scale bar, a colour bar with the amplitude's caption and a
// title), a labelled contact sheet of all slices, and the bare raster of a
// slice (one pixel a cell) for a world file beside it.
#pragma once

#include <string>
#include <vector>

#include "core/viewer/colour_map.h"
#include "core/viewer/figure_text.h"
#include "core/viewer/rgb_image.h"
#include "core/viewer/slice_set.h"
#include "core/viewer/stretch.h"

namespace karvel {

struct DrawOptions {
  int width = 0;  // of the figure in pixels; 0 sizes the map from its cells
  int dpi = 96;   // sets the size of the texts and lines, and the PNG's resolution
  StretchKind stretch = StretchKind::kPercentile;
  ColourMap map = ColourMap::kViridis;
};

// Narrowest and widest figure `--width` accepts, and the largest --dpi.
inline constexpr int kMinFigureWidth = 200;
inline constexpr int kMaxFigureWidth = 10000;
inline constexpr int kMaxFigureDpi = 1200;

// A horizontal set of TXT slices read on their own (no INF file): the grid
// spacing from their coordinates, no windows.
SliceSet SetOfGrids(std::vector<SliceGrid> slices);

// What the figures of an INF file's set are called: per slice, the stem of
// its TXT file ("DEMO01"), the figure's title (the stem, the window and the
// amplitude: "DEMO01, 20–22 ns, Squared amplitude (counts/8)") and its label
// on the contact sheet ("01  20–22 ns").
struct FigureNames {
  std::vector<std::string> stems, titles, labels;
};
FigureNames FigureNamesOf(const SliceSet& set);

// The file of a slice's figure: the stem and the slice's value range,
// "DEMO01_values_0-812.5.png".
std::string FigureFileName(const std::string& stem, const SliceGrid& slice);

// The contact sheet's file name.
inline constexpr const char* kContactSheetName = "all_slices.png";

// The figure of slice `index` of `set` under `title`.
RgbImage SliceFigure(const SliceSet& set, std::size_t index, const std::string& title, const DrawOptions& options,
                     const FigureText& text);

// All slices in rows of five, in order, each under its label; one shared
// colour bar at the foot for the common stretch, a small one under each
// slice otherwise.
RgbImage ContactSheet(const SliceSet& set, const std::vector<std::string>& labels, const DrawOptions& options,
                      const FigureText& text);

// The contact sheet in parts, for drawing them at once on several threads:
// the white page, each of its ContactSheetRows rows of five slices, and its
// foot (the caption and any shared colour bar). Each part draws only within
// its own band of pixel rows.
int ContactSheetRows(const SliceSet& set);
RgbImage ContactSheetPage(const SliceSet& set, const DrawOptions& options);
void DrawContactSheetRow(RgbImage& sheet, const SliceSet& set, const std::vector<std::string>& labels,
                         const DrawOptions& options, const FigureText& text, int row);
void DrawContactSheetFoot(RgbImage& sheet, const SliceSet& set, const DrawOptions& options, const FigureText& text);

// The slice alone, one pixel a cell, rows from the top as SliceGeoTransform
// places them; empty cells light grey.
RgbImage SliceRaster(const SliceSet& set, std::size_t index, const DrawOptions& options);

}  // namespace karvel

// Pictures of slices for reports: a figure per slice (the map with axes in
// survey units, a scale bar, a colour bar with the amplitude's caption and a
// title), a labelled contact sheet of all slices, and the bare raster of a
// slice (one pixel a cell) for a world file beside it.
#pragma once

#include <string>
#include <vector>

#include "core/viewer/colour_map.h"
#include "core/viewer/slice_set.h"
#include "core/viewer/stretch.h"
#include "tools/demo_png.h"
#include "tools/figure_text.h"

namespace karvel::cli {

// One horizontal slice as read back from its TXT file ("x y value" lines,
// x fastest) by ReadSliceGrid.
using Slice = SliceGrid;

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
SliceSet SetOfGrids(std::vector<Slice> slices);

// The figure of slice `index` of `set` under `title`.
RgbImage SliceFigure(const SliceSet& set, std::size_t index, const std::string& title, const DrawOptions& options,
                     const FigureText& text);

// All slices in rows of five, in order, each under its label; one shared
// colour bar at the foot for the common stretch, a small one under each
// slice otherwise.
RgbImage ContactSheet(const SliceSet& set, const std::vector<std::string>& labels, const DrawOptions& options,
                      const FigureText& text);

// The slice alone, one pixel a cell, rows from the top as SliceGeoTransform
// places them; empty cells light grey.
RgbImage SliceRaster(const SliceSet& set, std::size_t index, const DrawOptions& options);

}  // namespace karvel::cli

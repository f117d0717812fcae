// Pictures of slice TXT files: one PNG per slice on the viridis scale, named
// by its value range, and an overview of all slices side by side.
#pragma once

#include <string>
#include <vector>

#include "core/viewer/slice_set.h"
#include "tools/demo_png.h"

namespace karvel::cli {

// One horizontal slice as read back from its TXT file ("x y value" lines,
// x fastest) by ReadSliceGrid.
using Slice = SliceGrid;

// A slice picture, north (rising Y) up, with the colour scale along its foot.
RgbImage SlicePicture(const Slice& slice);

// All slices in rows of five, in order; every slice must have the same grid.
RgbImage OverviewPicture(const std::vector<Slice>& slices);

}  // namespace karvel::cli

// Pictures of slice TXT files: one PNG per slice on the viridis scale, named
// by its value range, and an overview of all slices side by side.
#pragma once

#include <string>
#include <vector>

#include "tools/demo_png.h"

namespace karvel::cli {

// One horizontal slice as read back from its TXT file ("x y value" lines,
// x fastest).
struct Slice {
  int columns = 0;
  int rows = 0;
  std::vector<double> values;  // row after row, x fastest, as in the file
  double low = 0;
  double high = 0;
};

// Reads a slice file (a program file name, through the path resolver); the
// columns are the lines before y first changes. False when the file cannot
// be read or is not a full grid.
bool ReadSlice(const std::string& name, Slice& slice);

// A slice picture, north (rising Y) up, with the colour scale along its foot.
RgbImage SlicePicture(const Slice& slice);

// All slices in rows of five, in order; every slice must have the same grid.
RgbImage OverviewPicture(const std::vector<Slice>& slices);

// "%g" of a value, for file names.
std::string Number(double value);

}  // namespace karvel::cli

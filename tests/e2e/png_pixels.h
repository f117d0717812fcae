// Pictures the programs wrote, read back through GDAL for probing: their
// pixels, where a colour lies on the viridis map, and dark ink in a box.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace karvel::test {

struct Raster {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // pixel after pixel, rows from the top

  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The picture's first three bands; an empty raster (and a test failure)
// when GDAL cannot read it.
Raster ReadRgb(const std::filesystem::path& path);

// Where a colour lies on the viridis map, 0..1, by the nearest of 256 steps;
// `distance` gets the squared distance to that step.
double ViridisShare(const uint8_t* rgb, long* distance = nullptr);

// Dark pixels (text, ticks, lines) inside the box, clipped to the picture.
int InkIn(const Raster& raster, int left, int top, int width, int height);

}  // namespace karvel::test

/*
 * Loads a picture through GDAL as packed 8-bit RGB and measures it with two probes: one matches a
 * colour against the viridis map, the other counts dark pixels. ReadRgb fixes the layout, three
 * bytes a pixel, that Raster::At and so InkIn rely on.
 */
#include "e2e/png_pixels.h"

#include <gdal.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/viewer/colour_map.h"

namespace karvel::test {

Raster ReadRgb(const std::filesystem::path& path) {
  GDALAllRegister();
  Raster raster;
  GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
  EXPECT_NE(dataset, nullptr) << path;
  if (dataset == nullptr) return raster;
  raster.width = GDALGetRasterXSize(dataset);
  raster.height = GDALGetRasterYSize(dataset);
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  EXPECT_GE(GDALGetRasterCount(dataset), 3) << path;
  // Spacings of 3 bytes a pixel, width * 3 a row and 1 a band interleave the bands, as Raster::At
  // expects.
  EXPECT_EQ(GDALDatasetRasterIO(dataset, GF_Read, 0, 0, raster.width, raster.height, raster.rgb.data(), raster.width,
                                raster.height, GDT_Byte, 3, nullptr, 3, raster.width * 3, 1),
            CE_None);
  GDALClose(dataset);
  return raster;
}

double ViridisShare(const uint8_t* rgb, long* distance) {
  // Built once, on the first call, because callers probe a picture pixel by pixel.
  static const std::array<Rgb, 256> kSteps = [] {
    std::array<Rgb, 256> steps{};
    for (int step = 0; step < 256; ++step) steps[static_cast<size_t>(step)] = MapColour(ColourMap::kViridis, step / 255.0);
    return steps;
  }();
  int best = 0;
  long bestDistance = -1;
  for (int step = 0; step < 256; ++step) {
    const Rgb& c = kSteps[static_cast<size_t>(step)];
    long d = 0;
    for (int band = 0; band < 3; ++band) d += (c[band] - rgb[band]) * (c[band] - rgb[band]);
    // A distance of -1 means nothing is compared yet; the strict test lets the lower step win a
    // tie.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = step;
    }
  }
  if (distance != nullptr) *distance = bestDistance;
  return best / 255.0;
}

int InkIn(const Raster& raster, int left, int top, int width, int height) {
  int ink = 0;
  for (int y = std::max(0, top); y < std::min(raster.height, top + height); ++y) {
    for (int x = std::max(0, left); x < std::min(raster.width, left + width); ++x) {
      const uint8_t* p = raster.At(x, y);
      if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++ink;
    }
  }
  return ink;
}

}  // namespace karvel::test

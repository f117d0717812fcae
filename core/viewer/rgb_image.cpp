/*
 * Sets single pixels of the picture in memory, ignoring those outside it, and passes the packed
 * three-byte rows to the PNG writer.
 */
#include "core/viewer/rgb_image.h"

#include <algorithm>

#include "core/viewer/png_file.h"

namespace karvel {

void RgbImage::Set(int x, int y, std::array<uint8_t, 3> colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Widened before multiplying, so that the offset into a large picture does not overflow int.
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  std::copy(colour.begin(), colour.end(), rgb.begin() + static_cast<std::ptrdiff_t>(at));
}

bool WritePng(const std::string& path, const RgbImage& image, int dpi) {
  return WritePngFile(path, image.width, image.height, 3, image.rgb.data(), dpi);
}

std::unique_ptr<AtomicOutput> EncodePng(const std::string& path, const RgbImage& image, int dpi) {
  return StagePngFile(path, image.width, image.height, 3, image.rgb.data(), dpi);
}

}  // namespace karvel

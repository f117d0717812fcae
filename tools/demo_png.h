// Pictures of slices for the demo: an RGB image and a PNG writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>



namespace karvel::cli {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel

  RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 0) {}
  void Set(int x, int y, std::array<uint8_t, 3> colour);
};

// Writes `image` as an 8-bit RGB PNG file (a native path), with its
// resolution when `dpi` is above 0. True on success.
bool WritePng(const std::string& path, const RgbImage& image, int dpi = 0);

}  // namespace karvel::cli

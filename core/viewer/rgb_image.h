// A picture drawn in memory, 8-bit RGB, and its writing as a PNG file
// through the program's PNG writer (png_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_output.h"

namespace karvel {

// The longest side of a picture libpng writes by default (PNG_USER_WIDTH_MAX).
inline constexpr int kPngMaxSide = 1000000;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel

  // Every byte `value`: 0 is black, 255 a white page.
  RgbImage(int w, int h, uint8_t value = 0) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, value) {}
  void Set(int x, int y, std::array<uint8_t, 3> colour);
};

// Writes `image` as an 8-bit RGB PNG file (a native path), with its
// resolution when `dpi` is above 0. True on success.
bool WritePng(const std::string& path, const RgbImage& image, int dpi = 0);

// The same, left finished under its temporary name for the caller to
// Commit() with the pictures that belong with it; nullptr when it failed,
// with errno saying why.
std::unique_ptr<AtomicOutput> EncodePng(const std::string& path, const RgbImage& image, int dpi = 0);

}  // namespace karvel

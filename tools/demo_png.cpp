#include "tools/demo_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>


namespace karvel::cli {

void RgbImage::Set(int x, int y, std::array<uint8_t, 3> colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  std::copy(colour.begin(), colour.end(), rgb.begin() + static_cast<std::ptrdiff_t>(at));
}

namespace {

// Encodes the image into `file`; false when libpng gives up. Nothing here
// changes after setjmp, so nothing is lost when libpng jumps back.
bool Encode(png_structp png, png_infop info, const RgbImage& image, int dpi, std::FILE* file) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  // Pictures of flat cells: each row of a cell repeats the row above, which
  // the "up" filter turns into zeros, and zlib's run-length strategy at its
  // fastest level packs those at a fraction of the default effort.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<AtomicOutput> EncodePng(const std::string& path, const RgbImage& image, int dpi) {
  // Written under a temporary name: a picture that fails half-way leaves
  // an older picture of that name as it was.
  auto out = std::make_unique<AtomicOutput>(path, "wb");
  if (!out->is_open()) return nullptr;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool encoded = png && info && Encode(png, info, image, dpi, out->file());
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  const int reason = errno;
  if (!encoded || !out->Finish()) {
    const int finished = errno;
    out.reset();
    errno = encoded ? finished : reason;
    return nullptr;
  }
  return out;
}

bool WritePng(const std::string& path, const RgbImage& image, int dpi) {
  const std::unique_ptr<AtomicOutput> out = EncodePng(path, image, dpi);
  return out && out->Commit();
}

}  // namespace karvel::cli

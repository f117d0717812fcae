#include "core/viewer/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>


namespace karvel {
namespace {

// Encodes the picture into `file`; false when libpng gives up. Nothing here
// changes after setjmp, so nothing is lost when libpng jumps back.
bool Encode(png_structp png, png_infop info, int width, int height, int channels, const PngRow& row, int dpi,
            std::FILE* file) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  // Pictures of flat cells: rows unfiltered, which zlib's fastest level
  // packs as repeats of the pixel beside or of the row above. The "up"
  // filter with the run-length strategy makes files half the size at a
  // fifth more time; the time is what the exports wait for. Its matches
  // are found at once (the same pixel, the same row), so a hash table of
  // 2048 heads instead of 32768 finds them as well and makes the window's
  // every slide cheaper: a quarter less time in zlib, files 2 % larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_compression_mem_level(png, 4);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<AtomicOutput> StagePngRows(const std::string& path, int width, int height, int channels,
                                           const PngRow& row, int dpi) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !row) {
    errno = EINVAL;
    return nullptr;
  }
  auto out = std::make_unique<AtomicOutput>(path, "wb");
  if (!out->is_open()) return nullptr;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool encoded = png && info && Encode(png, info, width, height, channels, row, dpi, out->file());
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // errno says why a write failed; the removal of the temporary file must
  // not overwrite it.
  const int reason = errno;
  const bool finished = encoded && out->Finish();
  const int finishReason = errno;
  if (finished) return out;
  out.reset();
  errno = encoded ? finishReason : reason;
  return nullptr;
}

std::unique_ptr<AtomicOutput> StagePngFile(const std::string& path, int width, int height, int channels,
                                           const uint8_t* pixels, int dpi) {
  if (!pixels) {
    errno = EINVAL;
    return nullptr;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(channels);
  return StagePngRows(path, width, height, channels,
                      [&](int y) { return pixels + static_cast<std::size_t>(y) * rowBytes; }, dpi);
}

bool WritePngRows(const std::string& path, int width, int height, int channels, const PngRow& row, int dpi) {
  const std::unique_ptr<AtomicOutput> out = StagePngRows(path, width, height, channels, row, dpi);
  return out && out->Commit();
}

bool WritePngFile(const std::string& path, int width, int height, int channels, const uint8_t* pixels, int dpi) {
  const std::unique_ptr<AtomicOutput> out = StagePngFile(path, width, height, channels, pixels, dpi);
  return out && out->Commit();
}

}  // namespace karvel

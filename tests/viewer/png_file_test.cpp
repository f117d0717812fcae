// The PNG writer: what libpng decodes is what was handed in, pixel for
// pixel, whatever the pictures' shapes do to the compression.
#include "core/viewer/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace karvel {
namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> pixels;
  png_uint_32 perMetre = 0;
};

// The file as libpng reads it, in the colour type it was written in.
Decoded Decode(const std::string& path) {
  Decoded decoded;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return decoded;
  }
  decoded.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? 4 : 3;
  image.format = decoded.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.pixels.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) << image.message;
  // The print resolution, read with the full interface.
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_init_io(png, file);
      png_read_info(png, info);
      png_uint_32 y = 0;
      int unit = 0;
      if (png_get_pHYs(png, info, &decoded.perMetre, &y, &unit) == 0 || unit != PNG_RESOLUTION_METER)
        decoded.perMetre = 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
  }
  return decoded;
}

// Pixels of `block` x `block` squares of one colour each (a slice's cells
// drawn large); with `block` 1 every pixel is its own.
std::vector<uint8_t> Blocks(int width, int height, int channels, int block, unsigned seed) {
  std::mt19937 random(seed);
  const int across = (width + block - 1) / block, down = (height + block - 1) / block;
  std::vector<uint8_t> colours(static_cast<std::size_t>(across) * down * channels);
  for (uint8_t& c : colours) c = static_cast<uint8_t>(random());
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] =
            colours[(static_cast<std::size_t>(y / block) * across + x / block) * channels + c];
      }
    }
  }
  return pixels;
}

TEST(PngFile, DecodesToThePixelsWritten) {
  const test::TempDrives drives;
  const struct {
    const char* what;
    int width, height, channels, block;
  } cases[] = {
      {"cells of 8 x 8 pixels, with alpha", 200, 64, 4, 8},
      {"cells of 8 x 8 pixels, colour only", 200, 64, 3, 8},
      {"every pixel its own", 97, 31, 4, 1},
      // A row longer than zlib's 32 KB window: the row above is out of reach.
      {"rows longer than the compressor's window", 9001, 17, 4, 8},
      {"one pixel wide", 1, 40, 4, 8},
      {"one pixel high", 40, 1, 3, 8},
  };
  unsigned seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> pixels = Blocks(c.width, c.height, c.channels, c.block, seed++);
    const std::string path = (drives.Root() / "picture.png").string();
    ASSERT_TRUE(WritePngFile(path, c.width, c.height, c.channels, pixels.data()));
    const Decoded decoded = Decode(path);
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_EQ(decoded.channels, c.channels);
    EXPECT_TRUE(decoded.pixels == pixels);
    EXPECT_EQ(decoded.perMetre, 0u);
  }
}

// Rows asked for one at a time, each read before the next is asked for: the
// writer may be handed the same buffer again and again.
TEST(PngFile, RowsFromOneBufferRewrittenForEachRow) {
  const test::TempDrives drives;
  const int width = 50, height = 24, channels = 4;
  const std::vector<uint8_t> pixels = Blocks(width, height, channels, 8, 7);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::vector<uint8_t> row(rowBytes);
  std::vector<int> asked;
  const std::string path = (drives.Root() / "rows.png").string();
  ASSERT_TRUE(WritePngRows(
      path, width, height, channels,
      [&](int y) {
        asked.push_back(y);
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes, row.begin());
        return row.data();
      },
      96));
  std::vector<int> inOrder(height);
  for (int y = 0; y < height; ++y) inOrder[static_cast<std::size_t>(y)] = y;
  EXPECT_EQ(asked, inOrder);
  const Decoded decoded = Decode(path);
  EXPECT_TRUE(decoded.pixels == pixels);
  EXPECT_EQ(decoded.perMetre, 3780u);  // 96 dots an inch
}

TEST(PngFile, RefusesPicturesItCannotWriteAndKeepsTheOlderFile) {
  const test::TempDrives drives;
  const std::string path = (drives.Root() / "old.png").string();
  test::WriteFileText(path, "old");
  const std::vector<uint8_t> pixels(16 * 4, 9);
  const struct {
    const char* what;
    int width, height, channels;
  } cases[] = {{"no width", 0, 4, 4}, {"no height", 4, 0, 4}, {"two channels", 4, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errno = 0;
    EXPECT_FALSE(WritePngFile(path, c.width, c.height, c.channels, pixels.data()));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(test::ReadFileText(path), "old");
  }
  EXPECT_FALSE(WritePngRows(path, 4, 4, 4, PngRow{}));
  EXPECT_FALSE(WritePngFile((drives.Root() / "missing" / "new.png").string(), 4, 4, 4, pixels.data()));
  EXPECT_EQ(test::ReadFileText(path), "old");
}

}  // namespace
}  // namespace karvel

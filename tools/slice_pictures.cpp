#include "tools/slice_pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/formats/string_printf.h"
#include "core/slice/parallel_for.h"
#include "core/viewer/colour_map.h"
#include "platform/path.h"
#include "tools/commands.h"

namespace fs = std::filesystem;

namespace karvel::cli {
namespace {

// Pixels per cell side in the pictures, and in the overview of all slices
// (as large as all the pictures together at the full size).
constexpr int kCellPixels = 8;
constexpr int kOverviewCellPixels = 4;
// Slices per row of the overview picture, and the gap between them.
constexpr int kOverviewColumns = 5;
constexpr int kOverviewGap = 6;

// A pixel 0xRRGGBB as its three bytes.
std::array<uint8_t, 3> Colour(uint32_t pixel) {
  return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

// Draws the slice with its top-left corner at (left, top), north (rising Y)
// up. Each row of cells is coloured once into one line of pixels, which is
// then copied into the cell's pixel rows. A slice that would not fit in the
// image is not drawn.
void DrawSlice(const Slice& slice, RgbImage& image, int left, int top, int cellPixels) {
  const int width = slice.columns * cellPixels, height = slice.rows * cellPixels;
  if (left < 0 || top < 0 || width > image.width - left || height > image.height - top) return;
  // Rows from the top of the picture: the northernmost first.
  const std::vector<uint32_t> pixels = SlicePixels(slice, ColourMap::kViridis, slice.low, slice.high, true);
  std::vector<uint8_t> line(static_cast<std::size_t>(width) * 3);
  for (int r = 0; r < slice.rows; ++r) {
    for (int c = 0; c < slice.columns; ++c) {
      const auto colour = Colour(pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(slice.columns) + c]);
      for (int dx = 0; dx < cellPixels; ++dx) {
        std::copy(colour.begin(), colour.end(), line.begin() + (static_cast<std::ptrdiff_t>(c) * cellPixels + dx) * 3);
      }
    }
    const int py = top + r * cellPixels;
    for (int dy = 0; dy < cellPixels; ++dy) {
      const std::size_t at = (static_cast<std::size_t>(py + dy) * image.width + left) * 3;
      std::copy(line.begin(), line.end(), image.rgb.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
}

}  // namespace

RgbImage SlicePicture(const Slice& slice) {
  constexpr int kScale = 12;
  RgbImage image(slice.columns * kCellPixels, slice.rows * kCellPixels + kScale);
  DrawSlice(slice, image, 0, 0, kCellPixels);
  for (int x = 0; x < image.width; ++x) {
    const auto colour = MapColour(ColourMap::kViridis, image.width > 1 ? static_cast<double>(x) / (image.width - 1) : 0);
    for (int y = image.height - kScale + 2; y < image.height; ++y) image.Set(x, y, colour);
  }
  return image;
}

RgbImage OverviewPicture(const std::vector<Slice>& slices) {
  const int width = slices.front().columns * kOverviewCellPixels, height = slices.front().rows * kOverviewCellPixels;
  const int count = static_cast<int>(slices.size());
  const int columns = std::min(count, kOverviewColumns);
  const int rows = (count + kOverviewColumns - 1) / kOverviewColumns;
  RgbImage overview(columns * (width + kOverviewGap) - kOverviewGap, rows * (height + kOverviewGap) - kOverviewGap);
  std::fill(overview.rgb.begin(), overview.rgb.end(), 255);
  for (int s = 0; s < count; ++s) {
    DrawSlice(slices[s], overview, (s % kOverviewColumns) * (width + kOverviewGap),
              (s / kOverviewColumns) * (height + kOverviewGap), kOverviewCellPixels);
  }
  return overview;
}

int RunDraw(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: karvel-cli draw OUTDIR SLICE.TXT...\n");
    return 2;
  }
  const fs::path out = args[0];
  std::error_code ec;
  fs::create_directories(out, ec);
  // Every slice is read and checked before any picture is written, so bad
  // input leaves no partial set of pictures.
  std::vector<Slice> slices;
  std::vector<fs::path> names;
  for (size_t i = 1; i < args.size(); ++i) {
    Slice slice;
    if (!ReadSliceGrid(args[i], slice)) {
      std::fprintf(stderr, "karvel-cli draw: cannot read a slice grid from %s\n", args[i].c_str());
      return 1;
    }
    if (!slices.empty() && (slice.columns != slices[0].columns || slice.rows != slices[0].rows)) {
      std::fprintf(stderr, "karvel-cli draw: %s has another grid than the first slice\n", args[i].c_str());
      return 1;
    }
    const std::string stem = fs::path(ResolvePath(args[i])).stem().string();
    names.push_back(out / (stem + "_values_" + StringPrintf("%g", slice.low) + "-" + StringPrintf("%g", slice.high) +
                           ".png"));
    slices.push_back(std::move(slice));
  }
  // The pictures are independent: they are coloured and compressed on every
  // core. Task 0 is the overview, as large as all the others together, so it
  // starts first; task i is the picture of slice i - 1.
  const fs::path overview = out / "all_slices.png";
  std::vector<char> written(slices.size() + 1, 0);
  ParallelFor(written.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      written[i] = i == 0 ? WritePng(overview.string(), OverviewPicture(slices))
                          : WritePng(names[i - 1].string(), SlicePicture(slices[i - 1]));
    }
  });
  for (std::size_t i = 0; i < slices.size(); ++i) {
    if (!written[i + 1]) {
      std::fprintf(stderr, "karvel-cli draw: cannot write %s\n", names[i].c_str());
      return 1;
    }
  }
  if (!written[0]) {
    std::fprintf(stderr, "karvel-cli draw: cannot write %s\n", overview.c_str());
    return 1;
  }
  std::printf("Images:   %s (one per slice, named by value range; viridis scale, north up, the scale along the foot)\n"
              "Overview: %s (slices in order, left to right, top to bottom)\n",
              out.c_str(), overview.c_str());
  return 0;
}

}  // namespace karvel::cli

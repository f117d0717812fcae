#include "tools/slice_pictures.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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
// Pixel rows of the colour scale along a picture's foot.
constexpr int kScale = 12;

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

// "" when the pictures of `count` slices like `slice` can be made, else
// why not.
std::string PictureTooLarge(const Slice& slice, int count) {
  const long long columns = std::min(count, kOverviewColumns), rows = (count + kOverviewColumns - 1) / kOverviewColumns;
  const long long sizes[2][2] = {
      {static_cast<long long>(slice.columns) * kCellPixels, static_cast<long long>(slice.rows) * kCellPixels + kScale},
      {columns * (slice.columns * static_cast<long long>(kOverviewCellPixels) + kOverviewGap) - kOverviewGap,
       rows * (slice.rows * static_cast<long long>(kOverviewCellPixels) + kOverviewGap) - kOverviewGap}};
  for (const auto& [width, height] : sizes) {
    if (width > kPngMaxSide || height > kPngMaxSide || width * height > kPngMaxPixels) {
      return "its pictures would be " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels, more than a picture can hold here (" + std::to_string(kPngMaxSide) + " a side, " +
             std::to_string(kPngMaxPixels) + " in all)";
    }
  }
  return "";
}

RgbImage SlicePicture(const Slice& slice) {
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
  if (const std::string tooLarge = PictureTooLarge(slices.front(), static_cast<int>(slices.size())); !tooLarge.empty()) {
    std::fprintf(stderr, "karvel-cli draw: %s: %s\n", args[1].c_str(), tooLarge.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  // The pictures are independent: they are coloured and compressed on every
  // core. Task 0 is the overview, as large as all the others together, so it
  // starts first; task i is the picture of slice i - 1. Each waits under its
  // temporary name until all are written: the set is replaced whole or not
  // at all.
  const fs::path overview = out / "all_slices.png";
  std::vector<std::unique_ptr<AtomicOutput>> written(slices.size() + 1);
  std::vector<int> reasons(written.size(), 0);
  ParallelFor(written.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      written[i] = i == 0 ? EncodePng(overview.string(), OverviewPicture(slices))
                          : EncodePng(names[i - 1].string(), SlicePicture(slices[i - 1]));
      if (!written[i]) reasons[i] = errno;
    }
  });
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!written[i]) {
      std::fprintf(stderr, "karvel-cli draw: cannot write %s: %s\n", (i == 0 ? overview : names[i - 1]).c_str(),
                   std::strerror(reasons[i]));
      return 1;
    }
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!written[i]->Commit()) {
      std::fprintf(stderr, "karvel-cli draw: cannot write %s: %s\n", (i == 0 ? overview : names[i - 1]).c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  std::printf("Images:   %s (one per slice, named by value range; viridis scale, north up, the scale along the foot)\n"
              "Overview: %s (slices in order, left to right, top to bottom)\n",
              out.c_str(), overview.c_str());
  return 0;
}

}  // namespace karvel::cli

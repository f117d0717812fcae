#include "core/viewer/colour_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace karvel {
namespace {

// Viridis at 17 evenly spaced points; colours between are interpolated.
constexpr uint8_t kViridis[17][3] = {
    {68, 1, 84},    {72, 26, 108},  {71, 47, 125},  {65, 68, 135},  {57, 86, 140},  {49, 104, 142},
    {42, 120, 142}, {35, 136, 142}, {31, 152, 139}, {34, 168, 132}, {53, 183, 121}, {84, 197, 104},
    {122, 209, 81}, {165, 219, 54}, {210, 226, 27}, {236, 229, 27}, {253, 231, 37}};

// Blue through white to red, at 5 evenly spaced points.
constexpr uint8_t kDiverging[5][3] = {{59, 76, 192}, {141, 176, 254}, {242, 242, 242}, {244, 154, 123}, {180, 4, 38}};

// std::lround of a channel value (a mix of two table entries, never below
// -0.5) without the library call, which took nearly half of a picture's
// colouring: the whole part, one more from a half up. The difference is
// exact, so halves round away from zero as lround rounds them.
uint8_t RoundChannel(double value) {
  const auto whole = static_cast<int>(value);
  return static_cast<uint8_t>(whole + (value - whole >= 0.5 ? 1 : 0));
}

template <size_t N>
Rgb Interpolate(const uint8_t (&table)[N][3], double t) {
  const double at = t * (N - 1);
  const size_t low = std::min(N - 2, static_cast<size_t>(at));
  const double share = at - static_cast<double>(low);
  Rgb colour{};
  for (int c = 0; c < 3; ++c) colour[c] = RoundChannel(table[low][c] + share * (table[low + 1][c] - table[low][c]));
  return colour;
}

}  // namespace

const char* ColourMapName(ColourMap map) {
  switch (map) {
    case ColourMap::kViridis: return "Viridis";
    case ColourMap::kGrey: return "Grey";
    case ColourMap::kDiverging: return "Diverging";
  }
  return "Viridis";
}

Rgb MapColour(ColourMap map, double t) {
  if (!(t > 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  switch (map) {
    case ColourMap::kGrey: {
      const auto level = static_cast<uint8_t>(std::lround(t * 255));
      return {level, level, level};
    }
    case ColourMap::kDiverging: return Interpolate(kDiverging, t);
    case ColourMap::kViridis: break;
  }
  return Interpolate(kViridis, t);
}

// The share is not clamped: 15 in a range of 0 to 10 gives 1.5, which MapColour and SlicePixels
// each limit themselves.
double RangeShare(double value, double low, double high) {
  return high > low ? (value - low) / (high - low) : 0;
}

namespace {

// Colours of 256 steps of the map, looked up per cell; `opaque` is or-ed
// into each.
struct ColourTable {
  static constexpr int kSteps = 256;
  uint32_t colours[kSteps];
  ColourTable(ColourMap map, uint32_t opaque) {
    for (int step = 0; step < kSteps; ++step) {
      const Rgb c = MapColour(map, step / double(kSteps - 1));
      colours[step] = opaque | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
    }
  }
  uint32_t At(double share) const {
    return colours[static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * (kSteps - 1)))];
  }
};

// The cells' colours, rows from the top; `colour(column, row)` gives each.
template <typename CellColour>
std::vector<uint32_t> Pixels(const SliceGrid& slice, bool risingUp, CellColour colour) {
  std::vector<uint32_t> pixels(slice.values.size());
  for (int row = 0; row < slice.rows; ++row) {
    const int top = risingUp ? slice.rows - 1 - row : row;
    for (int column = 0; column < slice.columns; ++column) {
      pixels[static_cast<size_t>(top) * static_cast<size_t>(slice.columns) + static_cast<size_t>(column)] =
          colour(column, row);
    }
  }
  return pixels;
}

}  // namespace

std::vector<uint32_t> SlicePixels(const SliceGrid& slice, ColourMap map, double low, double high, bool risingUp) {
  const ColourTable table(map, 0);
  return Pixels(slice, risingUp,
                [&](int column, int row) { return table.At(RangeShare(slice.At(column, row), low, high)); });
}

std::vector<uint32_t> StretchedPixels(const SliceGrid& slice, ColourMap map, const Stretch& stretch, bool risingUp) {
  const ColourTable table(map, 0xFF000000u);
  return Pixels(slice, risingUp, [&](int column, int row) {
    return slice.Empty(column, row) ? 0u : table.At(StretchShare(stretch, slice.At(column, row)));
  });
}

std::vector<uint32_t> CellColours(const SliceGrid& slice, ColourMap map, double low, double high, bool risingUp) {
  return Pixels(slice, risingUp, [&](int column, int row) {
    uint32_t packed = 0;
    if (slice.Empty(column, row)) return packed;
    const Rgb c = MapColour(map, RangeShare(slice.At(column, row), low, high));
    const uint8_t rgba[4] = {c[0], c[1], c[2], 255};
    std::memcpy(&packed, rgba, sizeof rgba);
    return packed;
  });
}

}  // namespace karvel

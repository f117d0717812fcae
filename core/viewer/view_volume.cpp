/*
 * Shrinks a volume to a size that can be drawn and turns it into points sorted by colour.
 * MakeViewVolume picks a stride for each axis, averages each block into one drawn cell and notes
 * the range of those means. MakeViewPoints walks the drawn cells, keeps those on a plane or at the
 * threshold, and bins them over that range. Plane indices count drawn cells, not cells of the
 * original grid.
 */
#include "core/viewer/view_volume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

// Rounds up, so a partial block at the end still gets a drawn cell: 10 cells at stride 4 make 3
// blocks.
int Blocks(int count, int stride) { return (count + stride - 1) / stride; }

// The smallest strides that keep the drawn volume within budget: first what
// the longest side needs, then one step at a time on the axis with the most
// drawn cells.
std::array<int, 3> Strides(const VolumeGrid& grid, size_t budget, int maxSide) {
  std::array<int, 3> stride{};
  // Rounding up keeps the side within its limit: 3000 cells with a limit of 1024 need stride 3 and
  // draw 1000.
  for (int a = 0; a < 3; ++a) stride[a] = std::max(1, Blocks(grid.Axis(a).count, std::max(1, maxSide)));
  const auto drawn = [&] {
    size_t cells = 1;
    for (int a = 0; a < 3; ++a) cells *= static_cast<size_t>(Blocks(grid.Axis(a).count, stride[a]));
    return cells;
  };
  // A volume of 1000 x 1000 x 10 with a budget of 4 million goes to 500 x 1000 x 10 (5 million),
  // then to 500 x 500 x 10 (2.5 million) and stops. The loop ends because the budget is at least 1
  // and growing strides lead down to a single cell.
  while (drawn() > std::max<size_t>(1, budget)) {
    int widest = 0;
    for (int a = 1; a < 3; ++a) {
      if (Blocks(grid.Axis(a).count, stride[a]) > Blocks(grid.Axis(widest).count, stride[widest])) widest = a;
    }
    ++stride[widest];
  }
  return stride;
}

// The mean of the cells with samples in the block of drawn cell (x, y, z).
float BlockMean(const VolumeGrid& grid, const std::array<int, 3>& stride, int x, int y, int z) {
  double sum = 0;
  int count = 0;
  // The last block of an axis may reach past the grid, so its end is cut to the cell count.
  const int xEnd = std::min(grid.Axis(0).count, (x + 1) * stride[0]);
  const int yEnd = std::min(grid.Axis(1).count, (y + 1) * stride[1]);
  const int zEnd = std::min(grid.Axis(2).count, (z + 1) * stride[2]);
  for (int k = z * stride[2]; k < zEnd; ++k) {
    for (int j = y * stride[1]; j < yEnd; ++j) {
      for (int i = x * stride[0]; i < xEnd; ++i) {
        const float value = grid.At(i, j, k);
        if (std::isnan(value)) continue;
        sum += value;
        ++count;
      }
    }
  }
  // A partly empty block gets the mean of its filled cells alone; dividing by the block's size
  // would pull it towards 0.
  return count ? static_cast<float>(sum / count) : std::numeric_limits<float>::quiet_NaN();
}

std::string Note(const VolumeGrid& grid, const ViewVolume& volume) {
  if (volume.stride == std::array<int, 3>{1, 1, 1}) return "";
  return StringPrintf(
      "The volume of %d x %d x %d cells is too large to draw smoothly: it is shown as %d x %d x %d cells, "
      "each the mean of %d x %d x %d.",
      grid.Axis(0).count, grid.Axis(1).count, grid.Axis(2).count, volume.axes[0].count, volume.axes[1].count,
      volume.axes[2].count, volume.stride[0], volume.stride[1], volume.stride[2]);
}

}  // namespace

ViewVolume MakeViewVolume(const VolumeGrid& grid, size_t budget, int maxSide) {
  ViewVolume volume;
  volume.stride = Strides(grid, budget, maxSide);
  for (int a = 0; a < 3; ++a) {
    const VolumeAxis& full = grid.Axis(a);
    const int stride = volume.stride[a];
    // The origin moves to the middle of the first block: with spacing 0.5 and stride 4, cells at
    // 0, 0.5, 1 and 1.5 become one at 0.75, and the next lies 2 further on.
    volume.axes[a] = {Blocks(full.count, stride), full.origin + (stride - 1) * full.spacing / 2, stride * full.spacing};
  }
  volume.values.resize(static_cast<size_t>(volume.axes[0].count) * static_cast<size_t>(volume.axes[1].count) *
                       static_cast<size_t>(volume.axes[2].count));
  bool any = false;
  for (int z = 0; z < volume.axes[2].count; ++z) {
    for (int y = 0; y < volume.axes[1].count; ++y) {
      for (int x = 0; x < volume.axes[0].count; ++x) {
        const float value = BlockMean(grid, volume.stride, x, y, z);
        volume.values[volume.Index(x, y, z)] = value;
        if (std::isnan(value)) continue;
        // The first mean found sets both ends, so the default 0 does not enter the range.
        volume.low = any ? std::min(volume.low, value) : value;
        volume.high = any ? std::max(volume.high, value) : value;
        any = true;
      }
    }
  }
  volume.note = Note(grid, volume);
  volume.zInDepth = grid.ZInDepth();
  return volume;
}

int ColourBin(float value, float low, float high) {
  const double share = std::clamp(RangeShare(value, low, high), 0.0, 1.0);
  // A share of 1 would give bin 32, one past the end, so the top value joins bin 31.
  return std::min(kColourBins - 1, static_cast<int>(share * kColourBins));
}

// Takes the colour at the middle of the bin: bin 0 of 32 lies at 0.5 / 32, about 0.016 of the map.
Rgb BinColour(ColourMap map, int bin) { return MapColour(map, (bin + 0.5) / kColourBins); }

ViewPoints MakeViewPoints(const ViewVolume& volume, double threshold, const std::array<int, 3>& planes,
                          bool planesOnly, size_t budget) {
  // Calls `take(x, y, z, value)` for every cell to draw, in storage order.
  const auto each = [&](auto&& take) {
    for (int z = 0; z < volume.axes[2].count; ++z) {
      for (int y = 0; y < volume.axes[1].count; ++y) {
        // A plane index of -1 equals no cell index, which is how a plane is switched off.
        const bool onPlane = planes[1] == y || planes[2] == z;
        for (int x = 0; x < volume.axes[0].count; ++x) {
          const float value = volume.values[volume.Index(x, y, z)];
          if (std::isnan(value)) continue;
          if (onPlane || planes[0] == x || (!planesOnly && value >= threshold)) take(x, y, z, value);
        }
      }
    }
  };
  ViewPoints points;
  each([&](int, int, int, float) { ++points.candidates; });
  // Rounds up to stay within the budget: 70,000 candidates for 30,000 points give every = 3 and
  // 23,334 points. This needs the full count, hence the separate first pass.
  points.every = std::max<size_t>(1, (points.candidates + std::max<size_t>(1, budget) - 1) / std::max<size_t>(1, budget));
  size_t at = 0;
  each([&](int x, int y, int z, float value) {
    // `at` counts skipped cells too, and plane cells are thinned like the others.
    if (at++ % points.every != 0) return;
    points.bins[static_cast<size_t>(ColourBin(value, volume.low, volume.high))].push_back(
        {static_cast<float>(PlaneCoordinate(volume, 0, x)), static_cast<float>(PlaneCoordinate(volume, 1, y)),
         static_cast<float>(PlaneCoordinate(volume, 2, z))});
  });
  return points;
}

std::string ViewPointsNote(const ViewPoints& points) {
  // `every` is also 1 when there is nothing to draw, so that case gives no note.
  if (points.every == 1) return "";
  return StringPrintf("%zu cells are to be drawn: one in %zu is shown. Raise the threshold to see them all.",
                      points.candidates, points.every);
}

double PlaneCoordinate(const ViewVolume& volume, int axis, int index) {
  const VolumeAxis& a = volume.axes[static_cast<size_t>(axis)];
  // An index of -1 gives the first cell's centre, and an axis without cells gives its origin.
  return a.origin + std::clamp(index, 0, std::max(0, a.count - 1)) * a.spacing;
}

// Only `index` is clamped; `axis` must be 0, 1 or 2, as it indexes the names directly.
std::string PlaneLabel(const ViewVolume& volume, int axis, int index) {
  return StringPrintf("%s %g %s", kAxisNames[axis], PlaneCoordinate(volume, axis, index),
                      VolumeAxisUnit(axis, volume.zInDepth));
}

}  // namespace karvel

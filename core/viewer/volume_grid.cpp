#include "core/viewer/volume_grid.h"

#include <cmath>
#include <limits>

namespace karvel {
namespace {

// A spacing the volume can be drawn and written with: a single cell or a
// damaged INF file may give none.
double UsableSpacing(double spacing) { return std::isfinite(spacing) && spacing > 0 ? spacing : 1; }

}  // namespace

VolumeGrid::VolumeGrid(const SliceSet& set) : set_(set) {
  // The slices' column and row axes, and the slice axis, by direction.
  static constexpr int kPlaneAxes[3][3] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
  const int* plane = kPlaneAxes[set.direction < 0 || set.direction > 2 ? 2 : set.direction];
  axes_[static_cast<size_t>(plane[0])] = {set.Columns(), set.originAcross, UsableSpacing(set.cellAcross)};
  axes_[static_cast<size_t>(plane[1])] = {set.Rows(), set.originAlong, UsableSpacing(set.cellAlong)};
  // Along the slice axis the centres lie in the middle of the slices'
  // windows; a single slice is as thick as its window.
  VolumeAxis& slices = axes_[static_cast<size_t>(plane[2])];
  slices.count = set.SliceCount();
  const size_t last = set.from.size() < set.to.size() ? set.from.size() : set.to.size();
  if (last > 0) {
    slices.origin = (set.from[0] + set.to[0]) / 2;
    slices.spacing = UsableSpacing(last > 1 ? ((set.from[last - 1] + set.to[last - 1]) / 2 - slices.origin) /
                                                  static_cast<double>(last - 1)
                                            : set.to[0] - set.from[0]);
  }
}

size_t VolumeGrid::CellCount() const {
  return static_cast<size_t>(axes_[0].count) * static_cast<size_t>(axes_[1].count) *
         static_cast<size_t>(axes_[2].count);
}

float VolumeGrid::At(int x, int y, int z) const {
  const int slice = set_.direction == 0 ? x : set_.direction == 1 ? y : z;
  const int column = set_.direction == 2 ? x : set_.direction == 0 ? y : x;
  const int row = set_.direction == 2 ? y : z;
  const SliceGrid& grid = set_.slices[static_cast<size_t>(slice)];
  const size_t at = grid.Index(column, row);
  return grid.empty[at] ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(grid.values[at]);
}

const char* VolumeAxisUnit(int axis) { return axis == 2 ? "ns" : "m"; }

}  // namespace karvel

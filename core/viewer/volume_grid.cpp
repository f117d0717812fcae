#include "core/viewer/volume_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace karvel {
namespace {

// A spacing the volume can be drawn and written with: a single cell or a
// damaged INF file may give none.
double UsableSpacing(double spacing) { return std::isfinite(spacing) && spacing > 0 ? spacing : 1; }

// The centres of windows from..to as a volume axis: the first centre and
// the mean distance between them (a single window is as thick as itself).
VolumeAxis WindowAxis(const std::vector<double>& from, const std::vector<double>& to) {
  VolumeAxis axis;
  const size_t count = std::min(from.size(), to.size());
  axis.count = static_cast<int>(count);
  if (count == 0) return axis;
  axis.origin = (from[0] + to[0]) / 2;
  axis.spacing = UsableSpacing(count > 1 ? ((from[count - 1] + to[count - 1]) / 2 - axis.origin) /
                                               static_cast<double>(count - 1)
                                         : to[0] - from[0]);
  return axis;
}

// Whether every window's centre lies on `axis` (the depths of one velocity
// do; those of velocities per time interval do not). The INF file keeps
// depths to four decimals.
bool EvenlySpaced(const VolumeAxis& axis, const std::vector<double>& from, const std::vector<double>& to) {
  for (size_t k = 0; k < static_cast<size_t>(axis.count); ++k) {
    const double centre = (from[k] + to[k]) / 2;
    if (std::fabs(centre - (axis.origin + static_cast<double>(k) * axis.spacing)) > 5e-4) return false;
  }
  return axis.count > 0;
}

}  // namespace

VolumeGrid::VolumeGrid(const SliceSet& set) : set_(set) {
  // The slices' column and row axes, and the slice axis, by direction.
  static constexpr int kPlaneAxes[3][3] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
  const int* plane = kPlaneAxes[set.direction < 0 || set.direction > 2 ? 2 : set.direction];
  axes_[static_cast<size_t>(plane[0])] = {set.Columns(), set.originAcross, UsableSpacing(set.cellAcross)};
  axes_[static_cast<size_t>(plane[1])] = {set.Rows(), set.originAlong, UsableSpacing(set.cellAlong)};
  // Along the slice axis the centres lie in the middle of the slices'
  // windows; horizontal slices read in depth stand at their depths when
  // those are evenly spaced, as an image's cells must be.
  VolumeAxis& slices = axes_[static_cast<size_t>(plane[2])];
  slices = WindowAxis(set.from, set.to);
  slices.count = set.SliceCount();
  if (set.direction == 2 && set.depthFrom.size() == static_cast<size_t>(slices.count)) {
    const VolumeAxis depth = WindowAxis(set.depthFrom, set.depthTo);
    if (EvenlySpaced(depth, set.depthFrom, set.depthTo)) {
      slices = depth;
      depth_ = true;
    }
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

const char* VolumeAxisUnit(int axis, bool zInDepth) { return axis == 2 && !zInDepth ? "ns" : "m"; }

}  // namespace karvel

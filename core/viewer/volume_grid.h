// A slice set seen as one volume along X and Y (metres) and Z (two-way time,
// ns, or metres of depth for horizontal slices read in depth at evenly
// spaced depths), whichever way its slices were cut: what the VTK export
// writes and the 3-D view shows.
#pragma once

#include <array>
#include <cstddef>

#include "core/viewer/slice_set.h"

namespace karvel {

// One volume axis: its number of cells, the centre of its first cell and the
// distance between cell centres (always above 0).
struct VolumeAxis {
  int count = 0;
  double origin = 0;
  double spacing = 1;
};

class VolumeGrid {
 public:
  // `set` must outlive the grid.
  explicit VolumeGrid(const SliceSet& set);

  // Axis 0 X, 1 Y, 2 Z.
  const VolumeAxis& Axis(int axis) const { return axes_[static_cast<size_t>(axis)]; }
  size_t CellCount() const;
  // Whether Z runs in metres of depth rather than in ns.
  bool ZInDepth() const { return depth_; }
  // The value of cell (x, y, z), NaN where the cell received no sample.
  float At(int x, int y, int z) const;
  const SliceSet& Set() const { return set_; }

 private:
  const SliceSet& set_;
  std::array<VolumeAxis, 3> axes_{};
  bool depth_ = false;
};

// Unit of a volume axis: "m" for X and Y, "ns" for Z, or "m" for Z in depth.
const char* VolumeAxisUnit(int axis, bool zInDepth);

}  // namespace karvel

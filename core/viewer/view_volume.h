// What the 3-D view draws of a slice set: the volume, averaged down when it
// is too large to hold for drawing; its cells as coloured points on the
// slice viewer's colour maps, those below an amplitude threshold hidden;
// and the X, Y and Z slice planes, drawn whatever the threshold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/viewer/colour_map.h"
#include "core/viewer/volume_grid.h"

namespace karvel {

// Most cells the view holds, and most along one side.
inline constexpr size_t kViewCellBudget = 4'000'000;
inline constexpr int kViewMaxSide = 1024;

struct ViewVolume {
  // The drawn cells along X, Y and Z; each stands for `stride` cells of the
  // set, centred in the middle of them.
  std::array<VolumeAxis, 3> axes{};
  std::array<int, 3> stride{1, 1, 1};
  std::vector<float> values;  // X fastest, then Y, then Z; NaN where empty
  float low = 0;              // smallest and largest value of a cell with samples
  float high = 0;
  std::string note;  // why the volume is drawn down-sampled; "" when it is not
  bool zInDepth = false;  // Z in metres of depth rather than ns

  size_t Index(int x, int y, int z) const {
    return (static_cast<size_t>(z) * static_cast<size_t>(axes[1].count) + static_cast<size_t>(y)) *
               static_cast<size_t>(axes[0].count) +
           static_cast<size_t>(x);
  }
};

// The volume of `grid` with each drawn cell the mean of the cells with
// samples in its block (NaN when none has), the strides chosen so that at
// most `budget` cells and `maxSide` along any axis are drawn.
ViewVolume MakeViewVolume(const VolumeGrid& grid, size_t budget = kViewCellBudget, int maxSide = kViewMaxSide);

// The view draws cells as points in a few colour bins (a series each), at
// most kViewPointBudget of them: a software renderer turns that many points
// at well over 10 frames a second. It starts with the weakest fifth of the
// value range hidden, so the reflectors stand out.
inline constexpr int kColourBins = 32;
inline constexpr size_t kViewPointBudget = 30'000;
inline constexpr double kStartThresholdShare = 0.2;

struct ViewPoint {
  float x = 0, y = 0, z = 0;  // X and Y in metres, Z in ns (or metres of depth)
};

struct ViewPoints {
  std::array<std::vector<ViewPoint>, kColourBins> bins;
  size_t candidates = 0;  // cells to draw: at or above the threshold, or on a plane
  size_t every = 1;       // of those, every n-th is drawn
};

// The bin of `value` between `low` and `high`, and the bin's colour on `map`.
int ColourBin(float value, float low, float high);
Rgb BinColour(ColourMap map, int bin);

// The points of the cells with samples that are at or above `threshold`
// (none with `planesOnly`) or lie on a slice plane (`planes`: the drawn cell
// each plane goes through along X, Y and Z, -1 for none), every n-th of them
// when there are more than `budget`.
ViewPoints MakeViewPoints(const ViewVolume& volume, double threshold, const std::array<int, 3>& planes,
                          bool planesOnly, size_t budget = kViewPointBudget);
// Why fewer points are drawn than cells asked for; "" when all are.
std::string ViewPointsNote(const ViewPoints& points);

// A slice plane along `axis` (0 X, 1 Y, 2 Z) through drawn cell `index`
// (clamped to the volume): the centre of that cell in metres or ns.
double PlaneCoordinate(const ViewVolume& volume, int axis, int index);
// "X 5.125 m", "Z 12 ns" ("Z 0.6 m" in depth).
std::string PlaneLabel(const ViewVolume& volume, int axis, int index);

}  // namespace karvel

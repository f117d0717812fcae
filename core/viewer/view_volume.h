// What the 3-D view draws of a slice set: the volume, averaged down when it
// has more cells than a software renderer shows smoothly; its cells as the
// 8-bit colour indexes of a volume texture, on the slice viewer's colour
// maps; the amplitude threshold below which cells are hidden; and the
// positions of the X, Y and Z slice planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/viewer/colour_map.h"
#include "core/viewer/volume_grid.h"

namespace karvel {

// Most cells the view draws, and most along one side (3-D textures of
// software renderers stop at 2048).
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

// Colour index 0 is kept for hidden cells (empty, or below the threshold);
// the values from low to high take indexes 1 to 255.
inline constexpr int kHiddenIndex = 0;
inline constexpr int kColourIndexes = 256;

// The colour index of `value` between `low` and `high`.
uint8_t ColourIndex(float value, float low, float high);

// The texture of `volume` as the 3-D view lays it: width along X, height
// along time with the earliest time at the top line, depth along Y; each
// line padded to a multiple of 4 bytes.
struct VolumeTexture {
  int width = 0, height = 0, depth = 0;
  int bytesPerLine = 0;
  std::vector<uint8_t> indexes;
};
VolumeTexture MakeVolumeTexture(const ViewVolume& volume);

// The colours of the 256 indexes as 0xAARRGGBB: index 0 clear, the others on
// `map`, clear where the values they stand for lie below `threshold`.
std::vector<uint32_t> VolumeColourTable(ColourMap map, float low, float high, double threshold);

// A slice plane along `axis` (0 X, 1 Y, 2 Z) through drawn cell `index`, and
// back: the centre of that cell in metres or ns, and the drawn cell nearest a
// coordinate (clamped to the volume).
double PlaneCoordinate(const ViewVolume& volume, int axis, int index);
int PlaneIndexAt(const ViewVolume& volume, int axis, double coordinate);
// "X 5.125 m", "Z 12 ns".
std::string PlaneLabel(const ViewVolume& volume, int axis, int index);

}  // namespace karvel

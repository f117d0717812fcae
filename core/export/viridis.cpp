/*
 * Turns a fraction into an RGB colour by mixing the two nearest table points linearly, channel by
 * channel.
 */
#include "core/export/viridis.h"

#include <algorithm>
#include <cmath>

namespace karvel {
namespace {

// Viridis at 17 evenly spaced points; colours between are interpolated.
constexpr uint8_t kViridis[17][3] = {
    {68, 1, 84},    {72, 26, 108},  {71, 47, 125},  {65, 68, 135},  {57, 86, 140},  {49, 104, 142},
    {42, 120, 142}, {35, 136, 142}, {31, 152, 139}, {34, 168, 132}, {53, 183, 121}, {84, 197, 104},
    {122, 209, 81}, {165, 219, 54}, {210, 226, 27}, {236, 229, 27}, {253, 231, 37}};

}  // namespace

std::array<uint8_t, 3> Viridis(double t) {
  // The negated comparison also catches NaN, which t < 0 would let through to the integer cast.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  const double at = t * 16;
  // The cap at 15 keeps low + 1 inside the table: t = 1 gives low 15 and share 1, the last point
  // exactly.
  const int low = std::min(15, static_cast<int>(at));
  const double share = at - low;
  std::array<uint8_t, 3> colour{};
  for (int c = 0; c < 3; ++c) {
    colour[c] = static_cast<uint8_t>(std::lround(kViridis[low][c] + share * (kViridis[low + 1][c] - kViridis[low][c])));
  }
  return colour;
}

}  // namespace karvel

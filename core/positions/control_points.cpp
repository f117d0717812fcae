/*
 * Thins a track to its control points by sorting, dropping repeated traces and then taking strides
 * with a spacing test. The sort must come first, since std::unique only compares neighbours.
 */
#include "core/positions/control_points.h"

#include <algorithm>
#include <cmath>

namespace karvel {
namespace {

bool TooClose(const PositionFix& a, const PositionFix& b, double minSpacing) {
  return std::hypot(a.x - b.x, a.y - b.y) < minSpacing;
}

}  // namespace

std::vector<PositionFix> ChooseControlPoints(std::vector<PositionFix> fixes, int every, double minSpacing) {
  std::stable_sort(fixes.begin(), fixes.end(),
                   [](const PositionFix& a, const PositionFix& b) { return a.trace < b.trace; });
  fixes.erase(std::unique(fixes.begin(), fixes.end(),
                          [](const PositionFix& a, const PositionFix& b) { return a.trace == b.trace; }),
              fixes.end());
  if (fixes.size() <= 2) return fixes;

  const size_t step = static_cast<size_t>(std::max(every, 1));
  const size_t last = fixes.size() - 1;
  std::vector<PositionFix> kept{fixes.front()};
  // Eight fixes with a step of 3 give indexes 0, 3 and 6, then 7 from below.
  for (size_t i = step; i < last; i += step) {
    if (!TooClose(fixes[i], kept.back(), minSpacing)) kept.push_back(fixes[i]);
  }
  // The size test protects the first fix, which is never popped.
  if (kept.size() > 1 && TooClose(fixes[last], kept.back(), minSpacing)) kept.pop_back();
  kept.push_back(fixes[last]);
  return kept;
}

}  // namespace karvel

/*
 * Resamples a trace in place at fractional positions; a zero or non-finite shift leaves it
 * untouched.
 */
#include "core/elevation/time_shift.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace karvel {

void ShiftTrace(uint16_t* samples, int32_t count, double shiftSamples, double zeroLevel) {
  if (count <= 0 || shiftSamples == 0 || !std::isfinite(shiftSamples)) return;
  // A positive shift reads earlier samples, which the loop has already overwritten.
  const std::vector<uint16_t> before(samples, samples + count);
  const auto at = [&](double index) {
    return index < 0 || index > count - 1 ? zeroLevel : static_cast<double>(before[static_cast<std::size_t>(index)]);
  };
  for (int32_t i = 0; i < count; ++i) {
    const double from = i - shiftSamples;
    // With shift 1.25, sample 3 reads position 1.75: a quarter of sample 1 plus three quarters of
    // sample 2.
    const double low = std::floor(from), part = from - low;
    // A position just outside the record still has a sample on one side.
    const double value = part == 0 ? at(low) : at(low) * (1 - part) + at(low + 1) * part;
    samples[i] = static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 65535.0)));
  }
}

}  // namespace karvel

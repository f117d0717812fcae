// Where time zero lies in a DZT trace. The header's position field is the
// time of the first sample from time zero, as GSSI units write it: negative
// when time zero lies later in the record (a SIR-4000 with its direct wave
// 230 ns into the trace writes -230).
#pragma once

#include <cmath>
#include <optional>

namespace karvel {

// The time of time zero after the first sample, from the header's position;
// empty when the position is not finite or puts time zero before the record.
inline std::optional<double> TimeZeroAfterFirstSample(double positionNs) {
  if (!std::isfinite(positionNs) || positionNs > 0) return std::nullopt;
  return -positionNs;
}

// The header's position for time zero `afterFirstSampleNs` into the record.
inline float PositionOfTimeZero(double afterFirstSampleNs) { return static_cast<float>(-afterFirstSampleNs); }

}  // namespace karvel

// A trace moved along its time axis by a static shift, as for a
// topographic correction: sample i takes the value the trace had
// `shiftSamples` samples earlier, linearly interpolated between the two
// samples around it; samples that would come from outside the record take
// `zeroLevel`.
#pragma once

#include <cstdint>

namespace karvel {

void ShiftTrace(uint16_t* samples, int32_t count, double shiftSamples, double zeroLevel);

}  // namespace karvel

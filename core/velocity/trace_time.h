// Two-way times of a profile's samples, counted from its time zero. A
// header's time zero (`header_time_zero_ns`, the time from the first sample
// to time zero) moves every sample earlier; without one, time zero is the
// first sample.
#pragma once

#include <string>

#include "core/processing/profile.h"

namespace karvel {

// Time after time zero of (fractional) sample `sample`, ns.
inline double SampleTime(const Profile& profile, double sample) {
  return sample * profile.ns_per_sample - profile.header_time_zero_ns.value_or(0);
}
// The (fractional) sample of time `ns` after time zero; ns_per_sample > 0.
inline double SampleOfTime(const Profile& profile, double ns) {
  return (ns + profile.header_time_zero_ns.value_or(0)) / profile.ns_per_sample;
}

// Runs processing chain `text` (e.g. "dc envelope") on `profile`; false
// when it cannot run on this profile or storage ran out.
bool RunChainOn(const char* text, Profile& profile);

}  // namespace karvel

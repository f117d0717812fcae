// Profiles made of traces whose processed answer is known.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/processing/processing_chain.h"

namespace karvel::test {

// `traces` traces of `samples` samples `dt` ns apart, sample i of trace t
// being value(t, i × dt).
inline Profile MakeProfile(int traces, int samples, double dt, const std::function<double(int, double)>& value) {
  Profile profile;
  profile.traces = traces;
  profile.samples = samples;
  profile.ns_per_sample = dt;
  profile.values.resize(static_cast<std::size_t>(traces) * samples);
  for (int t = 0; t < traces; ++t)
    for (int i = 0; i < samples; ++i) profile.values[static_cast<std::size_t>(t) * samples + i] = static_cast<float>(value(t, i * dt));
  return profile;
}

// A Ricker wavelet of peak frequency `mhz` centred at `centre` ns.
inline double Ricker(double t, double centre, double mhz) {
  const double a = M_PI * mhz / 1000.0 * (t - centre);
  return (1 - 2 * a * a) * std::exp(-a * a);
}

// Parses `text` (which must be accepted), checks it against `profile` and
// runs it.
inline void RunChain(const std::string& text, Profile& profile) {
  ProcessingChain chain;
  ASSERT_EQ(ProcessingChain::Parse(text, chain), "");
  ASSERT_EQ(chain.Check(profile), "");
  ASSERT_TRUE(chain.Apply(profile, RunInOrder));
}

// RMS of samples [begin, end) of trace `trace`.
inline double Rms(const Profile& profile, int trace, int begin, int end) {
  double squares = 0;
  for (int i = begin; i < end; ++i) squares += std::pow(profile.Trace(trace)[static_cast<std::size_t>(i)], 2);
  return std::sqrt(squares / (end - begin));
}

}  // namespace karvel::test

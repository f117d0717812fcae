// One radar profile's traces as floating-point amplitudes (0 is zero
// amplitude), with what the processing steps need to know of it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace karvel {

struct Profile {
  int traces = 0;
  int samples = 0;
  std::vector<float> values;  // `samples` values a trace, trace after trace
  double ns_per_sample = 0;
  // Position of every trace along the line, m; empty when the profile has
  // no positions.
  std::vector<double> distance;
  // Time of time zero after the first sample, ns, when the file's header
  // gives it.
  std::optional<double> header_time_zero_ns;

  std::span<float> Trace(int trace) {
    return {values.data() + static_cast<std::size_t>(trace) * static_cast<std::size_t>(samples),
            static_cast<std::size_t>(samples)};
  }
  std::span<const float> Trace(int trace) const {
    return {values.data() + static_cast<std::size_t>(trace) * static_cast<std::size_t>(samples),
            static_cast<std::size_t>(samples)};
  }
};

// Runs body(begin, end) over chunks of [0, count) of at most `grain` items,
// possibly on several threads at once (the slice engine's ParallelFor).
using ParallelRunner =
    std::function<void(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body)>;

// A runner that calls body once, for the whole range, on the caller.
void RunInOrder(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body);

}  // namespace karvel

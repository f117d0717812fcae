// Progress of work over a list of files, for long core routines to report
// as they go.
#pragma once

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace karvel {

// Called as file `index` (from 0) of `count` begins, and with `index` equal
// to `count` when the files are done; false asks the work to stop there. An
// empty function reports nothing.
using ProgressFn = std::function<bool(int index, int count, const std::string& file)>;

// Tells `progress` (when there is one) that item `index` of `count` begins,
// both held to the range it takes; false when the work should stop there.
inline bool KeepGoing(const ProgressFn& progress, long long index, long long count, const std::string& file) {
  const auto told = [](long long n) { return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX)); };
  return !progress || progress(told(index), told(count), file);
}

}  // namespace karvel

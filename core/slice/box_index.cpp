#include "core/slice/box_index.h"

#include <algorithm>
#include <limits>
#include <new>

namespace karvel {

AxisBoxes::AxisBoxes(double first, double cell, double box, int count) {
  const auto size = static_cast<std::size_t>(count > 0 ? count : 0);
  centre.resize(size);
  low.resize(size);
  high.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    centre[i] = first + static_cast<int>(i) * cell;
    low[i] = centre[i] - box / 2;
    high[i] = centre[i] + box / 2;
    if (i > 0 && (!(low[i] >= low[i - 1]) || !(high[i] >= high[i - 1]))) ordered = false;
  }
}

namespace {

// The partition point of a predicate that holds for a prefix of [0, n):
// found by stepping from `from` when it is a few steps away, else by binary
// search. `holds(i)` tells whether index i lies in the prefix.
template <typename Holds>
std::size_t PartitionFrom(std::size_t n, std::size_t from, Holds holds) {
  constexpr int kSteps = 8;
  std::size_t i = std::min(from, n);
  for (int step = 0; step < kSteps; ++step) {
    if (i > 0 && !holds(i - 1)) --i;
    else if (i < n && holds(i)) ++i;
    else return i;
  }
  std::size_t lo = 0, hi = n;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (holds(mid)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

AxisBoxes::Range AxisBoxes::Candidates(double v, Range near) const {
  const std::size_t n = centre.size();
  if (!ordered) return {0, n};
  // Boxes before `first` end at or below v; boxes from `last` on start above it.
  const std::size_t first = PartitionFrom(n, near.first, [&](std::size_t i) { return !(v < high[i]); });
  const std::size_t last = PartitionFrom(n, near.second, [&](std::size_t i) { return low[i] <= v; });
  return {first, std::max(first, last)};
}

void FindBoxTraces(const SliceJob& job, const AxisBoxes& xs, const AxisBoxes& ys, BoxTraces& index) {
  const std::size_t rows = ys.centre.size();
  const std::size_t boxes = xs.centre.size() * rows;
  const auto used = static_cast<std::size_t>(job.grid_cols > 0 ? job.grid_cols : 0);
  // Candidate columns and rows of every trace, each looked up from the
  // previous trace's, since neighbouring traces lie close together.
  std::vector<AxisBoxes::Range> columns(used), rows_of(used);
  AxisBoxes::Range column, row;
  for (std::size_t a = 0; a < used; ++a) {
    column = columns[a] = xs.Candidates(job.trace_Xval[a], column);
    row = rows_of[a] = ys.Candidates(job.trace_Yval[a], row);
  }
  auto forEachBox = [&](auto&& visit) {
    for (std::size_t a = 0; a < used; ++a) {
      const double x = job.trace_Xval[a];
      const double y = job.trace_Yval[a];
      for (std::size_t c = columns[a].first; c < columns[a].second; ++c) {
        if (!xs.Holds(c, x)) continue;
        for (std::size_t r = rows_of[a].first; r < rows_of[a].second; ++r) {
          if (ys.Holds(r, y)) visit(c * rows + r, a);
        }
      }
    }
  };
  // Counting pass, then a filling pass in trace order. Box numbers and
  // offsets are held in 32 bits.
  if (boxes >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  index.start.assign(boxes + 1, 0);
  uint64_t total = 0;
  forEachBox([&](std::size_t box, std::size_t) {
    ++index.start[box + 1];
    ++total;
  });
  if (total > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  index.filled.clear();
  for (std::size_t b = 0; b < boxes; ++b) {
    if (index.start[b + 1] > 0) index.filled.push_back(static_cast<uint32_t>(b));
    index.start[b + 1] += index.start[b];
  }
  index.traces.resize(total);
  std::vector<uint32_t> next(index.start.begin(), index.start.end() - 1);
  forEachBox([&](std::size_t box, std::size_t a) { index.traces[next[box]++] = static_cast<int32_t>(a); });
}

LayerSamples FindLayerSamples(const SliceJob& job) {
  LayerSamples result;
  result.first.push_back(0);
  for (int k = 0; k < job.Z_layers; ++k) {
    const double zc = job.Z_first + k * job.cell_Zsize;
    const double z1 = zc - job.box_Zsize / 2;
    const double z2 = zc + job.box_Zsize / 2;
    for (int d = 0; d < job.grid_rows; ++d) {
      const double t = job.start_time + d * job.ns_per_sample;
      if (t < z1) continue;
      if (t >= z2) break;
      if (result.runs.size() > result.first.back() && result.runs.back().second == d) {
        ++result.runs.back().second;
      } else {
        result.runs.emplace_back(d, d + 1);
      }
    }
    if (result.runs.size() - result.first.back() > 1) result.singleRuns = false;
    result.first.push_back(result.runs.size());
  }
  return result;
}

}  // namespace karvel

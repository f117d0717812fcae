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

std::pair<std::size_t, std::size_t> AxisBoxes::Candidates(double v) const {
  if (!ordered) return {0, centre.size()};
  const auto lo = std::partition_point(high.begin(), high.end(), [v](double h) { return !(v < h); });
  const auto hi = std::partition_point(low.begin(), low.end(), [v](double l) { return l <= v; });
  const auto first = static_cast<std::size_t>(lo - high.begin());
  const auto last = static_cast<std::size_t>(hi - low.begin());
  return {first, std::max(first, last)};
}

void FindBoxTraces(const SliceJob& job, const AxisBoxes& xs, const AxisBoxes& ys, BoxTraces& index) {
  const std::size_t rows = ys.centre.size();
  const std::size_t boxes = xs.centre.size() * rows;
  const auto used = static_cast<std::size_t>(job.grid_cols > 0 ? job.grid_cols : 0);
  auto forEachBox = [&](auto&& visit) {
    for (std::size_t a = 0; a < used; ++a) {
      const double x = job.trace_Xval[a];
      const double y = job.trace_Yval[a];
      const auto [c0, c1] = xs.Candidates(x);
      const auto [r0, r1] = ys.Candidates(y);
      for (std::size_t c = c0; c < c1; ++c) {
        if (!xs.Holds(c, x)) continue;
        for (std::size_t r = r0; r < r1; ++r) {
          if (ys.Holds(r, y)) visit(c * rows + r, a);
        }
      }
    }
  };
  // Counting pass, then a filling pass in trace order.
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

#include "core/slice/stacking/box_index.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/parallel/parallel_for.h"

namespace karvel {

AxisBoxes::AxisBoxes(double first, double cell, double box, int count, int offset) {
  const auto size = static_cast<std::size_t>(count > 0 ? count : 0);
  centre.resize(size);
  low.resize(size);
  high.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    centre[i] = first + (offset + static_cast<int>(i)) * cell;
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

void FindBoxTraces(const SliceRun& run, const AxisBoxes& xs, const AxisBoxes& ys, BoxTraces& index,
                   unsigned threads) {
  const std::size_t columnCount = xs.centre.size();
  const auto used = static_cast<std::size_t>(run.file.grid_cols > 0 ? run.file.grid_cols : 0);
  // Box numbers and offsets are held in 32 bits.
  if (columnCount * ys.centre.size() >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();

  // The traces are taken in consecutive parts, one per thread; within a part
  // each trace's candidate columns and rows are looked up from the previous
  // trace's, since neighbouring traces lie close together.
  constexpr std::size_t kPartTraces = 2048;
  const std::size_t parts =
      std::max<std::size_t>(1, std::min<std::size_t>(threads != 0 ? threads : ParallelThreads(), used / kPartTraces));
  const std::size_t perPart = (used + parts - 1) / std::max<std::size_t>(parts, 1);
  std::vector<AxisBoxes::Range> columns(used), rows_of(used);
  ParallelFor(parts, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t part = begin; part < end; ++part) {
      AxisBoxes::Range column, row;
      for (std::size_t a = part * perPart; a < std::min(used, (part + 1) * perPart); ++a) {
        column = columns[a] = xs.Candidates(run.file.trace_Xval[a], column);
        row = rows_of[a] = ys.Candidates(run.file.trace_Yval[a], row);
      }
    }
  });

  // The boxes the traces may reach: in each column, the rows from the lowest
  // to the highest candidate row of the traces that may lie in it.
  index.firstColumn = columnCount;
  index.endColumn = 0;
  for (std::size_t a = 0; a < used; ++a) {
    if (columns[a].first >= columns[a].second || rows_of[a].first >= rows_of[a].second) continue;
    index.firstColumn = std::min(index.firstColumn, columns[a].first);
    index.endColumn = std::max(index.endColumn, columns[a].second);
  }
  if (index.firstColumn >= index.endColumn) index.firstColumn = index.endColumn = 0;
  const std::size_t reached = index.endColumn - index.firstColumn;
  index.rowBegin.assign(reached, std::numeric_limits<uint32_t>::max());
  index.rowEnd.assign(reached, 0);
  for (std::size_t a = 0; a < used; ++a) {
    if (rows_of[a].first >= rows_of[a].second) continue;
    for (std::size_t c = columns[a].first; c < columns[a].second; ++c) {
      uint32_t& low = index.rowBegin[c - index.firstColumn];
      uint32_t& high = index.rowEnd[c - index.firstColumn];
      low = std::min(low, static_cast<uint32_t>(rows_of[a].first));
      high = std::max(high, static_cast<uint32_t>(rows_of[a].second));
    }
  }
  index.columnSlot.resize(reached);
  std::size_t slots = 0;
  for (std::size_t i = 0; i < reached; ++i) {
    if (index.rowBegin[i] >= index.rowEnd[i]) index.rowBegin[i] = index.rowEnd[i] = 0;
    index.columnSlot[i] = static_cast<uint32_t>(slots);
    slots += index.rowEnd[i] - index.rowBegin[i];
  }

  // With ordered bounds on both axes the candidates are exactly the boxes
  // that hold the trace (see AxisBoxes::Candidates): a rectangle of columns
  // and rows, and the box test can be left out.
  const bool exact = xs.ordered && ys.ordered;
  auto forEachBox = [&](std::size_t part, auto&& visit) {
    for (std::size_t a = part * perPart; a < std::min(used, (part + 1) * perPart); ++a) {
      const double x = run.file.trace_Xval[a];
      const double y = run.file.trace_Yval[a];
      if (rows_of[a].first >= rows_of[a].second) continue;
      for (std::size_t c = columns[a].first; c < columns[a].second; ++c) {
        if (!exact && !xs.Holds(c, x)) continue;
        const std::size_t rowSlot = index.Slot(c, rows_of[a].first);
        for (std::size_t r = rows_of[a].first; r < rows_of[a].second; ++r) {
          if (exact || ys.Holds(r, y)) visit(rowSlot + (r - rows_of[a].first), a);
        }
      }
    }
  };

  // Counting pass: each part counts its traces per box. A trace's rectangle
  // adds one to a run of rows in each of its columns: marked at the run's
  // two ends and summed along the column afterwards.
  std::vector<std::vector<uint32_t>> counts(parts);
  std::vector<uint64_t> totals(parts, 0);
  ParallelFor(parts, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t part = begin; part < end; ++part) {
      std::vector<uint32_t>& count = counts[part];
      count.assign(slots, 0);
      if (!exact) {
        forEachBox(part, [&](std::size_t slot, std::size_t) {
          ++count[slot];
          ++totals[part];
        });
        continue;
      }
      for (std::size_t a = part * perPart; a < std::min(used, (part + 1) * perPart); ++a) {
        const auto [r0, r1] = rows_of[a];
        if (r0 >= r1) continue;
        for (std::size_t c = columns[a].first; c < columns[a].second; ++c) {
          ++count[index.Slot(c, r0)];
          if (r1 < index.rowEnd[c - index.firstColumn]) --count[index.Slot(c, r1)];  // modulo 2^32 until summed
        }
        totals[part] += (columns[a].second - columns[a].first) * (r1 - r0);
      }
      for (std::size_t i = 0; i < reached; ++i) {
        uint32_t running = 0;
        const std::size_t first = index.columnSlot[i];
        for (std::size_t slot = first; slot < first + (index.rowEnd[i] - index.rowBegin[i]); ++slot) {
          running += count[slot];
          count[slot] = running;
        }
      }
    }
  });
  uint64_t total = 0;
  for (uint64_t partTotal : totals) total += partTotal;
  if (total > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();

  // Each box's list starts after those of the boxes before it; within it,
  // the parts follow each other, so the traces stay in rising order. The
  // counts become each part's next free place.
  index.start.assign(slots + 1, 0);
  for (std::size_t b = 0; b < slots; ++b) {
    uint32_t next = index.start[b];
    for (std::size_t part = 0; part < parts; ++part) {
      const uint32_t count = counts[part][b];
      counts[part][b] = next;
      next += count;
    }
    index.start[b + 1] = next;
  }
  index.traces.resize(total);
  ParallelFor(parts, 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t part = begin; part < end; ++part) {
      // Plain pointers: the lists' entries could otherwise alias the places
      // (both 32 bits), and every write would reload them.
      uint32_t* const next = counts[part].data();
      int32_t* const lists = index.traces.data();
      forEachBox(part, [next, lists](std::size_t slot, std::size_t a) { lists[next[slot]++] = static_cast<int32_t>(a); });
    }
  });
}

LayerSamples FindLayerSamples(const SliceRun& run) {
  LayerSamples result;
  result.first.push_back(0);
  for (int k = 0; k < run.job.Z_layers; ++k) {
    const double zc = run.job.Z_first + k * run.job.cell_Zsize;
    const double z1 = zc - run.job.box_Zsize / 2;
    const double z2 = zc + run.job.box_Zsize / 2;
    for (int d = 0; d < run.file.grid_rows; ++d) {
      const double t = run.job.start_time + d * run.file.ns_per_sample;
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

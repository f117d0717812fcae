// Which traces and which samples of the file in progress go into which
// cells: the box bounds along each axis, the traces of every (column, row)
// box, and the samples of every layer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Centres and bounds of the boxes along one axis, computed as the stacking
// loop computes them: centre = first + i * cell, bounds = centre -/+ box / 2.
// Box i is box offset + i of the axis that starts at `first`, so that part
// of a grid has the very bounds of the whole grid's boxes.
struct AxisBoxes {
  std::vector<double> centre;
  std::vector<double> low;
  std::vector<double> high;
  bool ordered = true;  // bounds never fall from one box to the next

  AxisBoxes(double first, double cell, double box, int count, int offset = 0);

  // Boxes that may hold position v: every box with low <= v < high lies in
  // [first, second). With ordered bounds the range's ends are found from
  // `near` (the range of a nearby position: a few steps away, or else by
  // binary search); otherwise it is every box.
  using Range = std::pair<std::size_t, std::size_t>;
  Range Candidates(double v, Range near = {0, 0}) const;

  // The box test itself: closed at the low and open at the high bound.
  bool Holds(std::size_t i, double v) const { return low[i] <= v && v < high[i]; }
};

// The traces of the file's (column, row) boxes. Only the boxes a trace may
// reach are indexed: columns [firstColumn, endColumn), and in each of them
// the rows [rowBegin, rowEnd) (indexed by column - firstColumn); every other
// box holds no trace. An indexed box's traces are trace indices in rising
// order: traces[start[i]] .. traces[start[i + 1] - 1], where i = Slot(c, r).
struct BoxTraces {
  std::size_t firstColumn = 0;
  std::size_t endColumn = 0;
  std::vector<uint32_t> rowBegin;
  std::vector<uint32_t> rowEnd;
  std::vector<uint32_t> columnSlot;  // Slot(c, rowBegin) of each indexed column
  std::vector<uint32_t> start;
  std::vector<int32_t> traces;

  std::size_t Slot(std::size_t c, std::size_t r) const {
    return columnSlot[c - firstColumn] + (r - rowBegin[c - firstColumn]);
  }
  std::size_t Count(std::size_t slot) const { return start[slot + 1] - start[slot]; }
  const int32_t* Traces(std::size_t slot) const { return traces.data() + start[slot]; }

  // Calls visit(row, slot, same) for every box of indexed column c that
  // holds traces, in row order; `same` tells that the box holds the very
  // traces of the box before it in the column that holds any (a profile
  // crossing the column at a slant or straight across), whose stacked trace
  // can then be reused. Stops when visit returns false.
  template <typename Visit>
  void ForEachOccupiedBox(std::size_t c, Visit visit) const {
    const std::size_t i = c - firstColumn;
    const int32_t* previous = nullptr;
    std::size_t previousCount = 0;
    for (std::size_t r = rowBegin[i]; r < rowEnd[i]; ++r) {
      const std::size_t slot = Slot(c, r);
      const std::size_t count = Count(slot);
      if (count == 0) continue;
      const int32_t* boxTraces = Traces(slot);
      const bool same = previous && count == previousCount && std::equal(boxTraces, boxTraces + count, previous);
      if (!visit(r, slot, same)) return;
      previous = boxTraces;
      previousCount = count;
    }
  }
};

// Fills `index` (reusing its storage) for the used traces of the file in progress: each
// trace's candidate boxes are looked up, then given the box test. The work
// grows with the traces and the boxes they reach, not with the whole grid.
// Long profiles are indexed in parts on up to `threads` threads (0: as many
// as ParallelThreads()); the index is the same for any number.
void FindBoxTraces(const SliceRun& run, const AxisBoxes& xs, const AxisBoxes& ys, BoxTraces& index,
                   unsigned threads = 0);

// The samples each layer receives: layer k takes the runs
// runs[first[k]] .. runs[first[k + 1] - 1] of samples [begin, end). The walk
// over the samples is that of the stacking loop (skip those below the box,
// stop at its top); it is the same for every (column, row) of a file.
struct LayerSamples {
  std::vector<std::size_t> first;
  std::vector<std::pair<int, int>> runs;
  bool singleRuns = true;  // no layer has more than one run
};

LayerSamples FindLayerSamples(const SliceRun& run);

}  // namespace karvel

#include "core/slice/stacking/trace_filters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "core/slice/input/row_statistics.h"
#include "platform/parallel/parallel_for.h"
#include "core/slice/stacking/trace_kernels.h"
#include "platform/parallel/vector_clones.h"

namespace karvel {
namespace {

// Columns per piece of parallel work: enough to outweigh handing it out.
constexpr std::size_t kColumnGrain = 256;
// Rows are shifted one by one in every column while at most this share of
// them is left to the grid; beyond it, every row is, a whole column at once.
constexpr std::size_t kRowsPerRowShiftedAlone = 8;

uint16_t Clamped(int32_t value) { return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value); }
uint16_t Clamped(double value) { return value < 0 ? 0 : value > 65535 ? 65535 : static_cast<uint16_t>(value); }

KARVEL_VECTOR_CLONES void ShiftColumn(const int32_t* shift, std::size_t rows, uint16_t* column) {
  for (std::size_t d = 0; d < rows; ++d) column[d] = Clamped(static_cast<int32_t>(column[d]) - shift[d]);
}

// What each row loses. Each value becomes value - offset, clamped and
// truncated. When the offset is a whole number, or lies farther than 2^-20
// from one, the rounding of that double subtraction (at most 2^-36 for these
// magnitudes) cannot carry it across a whole number, so the result is value
// minus the offset rounded up (`whole`), computed exactly in integers. Rows
// whose offset lies closer to a whole number (`close`) take the double
// subtraction itself.
struct RowShifts {
  std::vector<double> offset;
  std::vector<int32_t> whole;
  std::vector<bool> close;

  RowShifts(const uint64_t* sums, std::size_t rows, int numTraces) : offset(rows), whole(rows), close(rows) {
    for (std::size_t d = 0; d < rows; ++d) {
      const double mean = static_cast<double>(sums[d]) / static_cast<double>(numTraces);
      offset[d] = mean - 32768.0;
      const double up = std::ceil(offset[d]);
      whole[d] = static_cast<int32_t>(up);
      close[d] = up != offset[d] && (up - offset[d] < 0x1.0p-20 || offset[d] - (up - 1) < 0x1.0p-20);
    }
  }

  uint16_t Shifted(std::size_t row, uint16_t value) const {
    return close[row] ? Clamped(static_cast<double>(value) - offset[row]) : Clamped(static_cast<int32_t>(value) - whole[row]);
  }
};

// The figures of every row, taken from the grid on every core.
RowStatistics GatherRowStatistics(std::size_t cols, std::size_t rows, const uint16_t* grid) {
  RowStatistics gathered;
  gathered.Start(rows);
  std::mutex merge;
  ParallelFor(cols, kColumnGrain, [&](std::size_t begin, std::size_t end) {
    RowStatistics part;
    part.Start(rows);
    AddRowStatistics(grid + begin * rows, (end - begin) * rows, 0, rows, part);
    std::lock_guard<std::mutex> lock(merge);
    gathered.Merge(part);
  });
  return gathered;
}

// Shifts every row of every column.
void ShiftAllRows(const RowShifts& shifts, std::size_t cols, std::size_t rows, uint16_t* grid) {
  std::vector<std::size_t> closeRows;
  for (std::size_t d = 0; d < rows; ++d) {
    if (shifts.close[d]) closeRows.push_back(d);
  }
  ParallelFor(cols, kColumnGrain, [&](std::size_t begin, std::size_t end) {
    std::vector<uint16_t> original(closeRows.size());
    for (std::size_t a = begin; a < end; ++a) {
      uint16_t* column = grid + a * rows;
      for (std::size_t i = 0; i < closeRows.size(); ++i) original[i] = column[closeRows[i]];
      ShiftColumn(shifts.whole.data(), rows, column);
      for (std::size_t i = 0; i < closeRows.size(); ++i) column[closeRows[i]] = shifts.Shifted(closeRows[i], original[i]);
    }
  });
}

// Shifts the rows `chosen` of every column.
void ShiftRows(const RowShifts& shifts, const std::vector<std::size_t>& chosen, std::size_t cols, std::size_t rows,
               uint16_t* grid) {
  ParallelFor(cols, kColumnGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t a = begin; a < end; ++a) {
      uint16_t* column = grid + a * rows;
      for (std::size_t d : chosen) column[d] = shifts.Shifted(d, column[d]);
    }
  });
}

}  // namespace

void RemoveBackground(int numTraces, int numSamples, uint16_t* grid, const RowStatistics* statistics,
                      std::vector<int32_t>* sumShifts) {
  if (sumShifts) sumShifts->clear();
  if (numTraces <= 0 || numSamples <= 0) return;
  const auto rows = static_cast<std::size_t>(numSamples);
  const auto cols = static_cast<std::size_t>(numTraces);

  // Row sums of 16-bit values are exact integers, so they can be gathered in
  // any order and the mean is the same as a sum in double precision.
  RowStatistics gathered;
  if (!statistics || !statistics->Covers(rows)) {
    gathered = GatherRowStatistics(cols, rows, grid);
    statistics = &gathered;
  }
  const RowShifts shifts(statistics->sums.data(), rows, numTraces);

  if (sumShifts) {
    std::vector<int32_t> left(rows, 0);
    std::vector<std::size_t> shiftedHere;
    bool anyLeft = false;
    for (std::size_t d = 0; d < rows; ++d) {
      const int32_t whole = shifts.whole[d];
      const bool staysInRange = static_cast<int32_t>(statistics->low[d]) - whole >= 0 &&
                                static_cast<int32_t>(statistics->high[d]) - whole <= 65535;
      if (shifts.close[d] || !staysInRange) {
        shiftedHere.push_back(d);
      } else {
        left[d] = whole;
        anyLeft = anyLeft || whole != 0;
      }
    }
    if (shiftedHere.size() * kRowsPerRowShiftedAlone <= rows) {
      if (!shiftedHere.empty()) ShiftRows(shifts, shiftedHere, cols, rows, grid);
      if (anyLeft) *sumShifts = std::move(left);
      return;
    }
  }
  ShiftAllRows(shifts, cols, rows, grid);
}

EnvelopeStatus EnvelopeOverTrace(int n, const double* in, double* out) {
  if (n <= 0) return EnvelopeStatus::kDone;
  std::vector<double> knotIndex, knotValue, sampleIndex;
  try {
    knotIndex.reserve(static_cast<std::size_t>(n));
    knotValue.reserve(static_cast<std::size_t>(n));
    sampleIndex.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return EnvelopeStatus::kNoMemory;
  }

  knotIndex.push_back(0);
  knotValue.push_back(in[0]);
  bool rising = false;
  for (int j = 1; j < n; ++j) {
    if (in[j] >= in[j - 1]) {
      rising = true;
    } else if (rising) {
      knotIndex.push_back(j - 1);
      knotValue.push_back(in[j - 1]);
      rising = false;
    }
  }
  if (n - 1 > knotIndex.back()) {
    knotIndex.push_back(n - 1);
    knotValue.push_back(in[n - 1]);
  }

  // Straight lines between neighbouring knots; the last sample is always a
  // knot, so every other sample lies between two.
  for (int i = 0; i < n; ++i) sampleIndex[static_cast<std::size_t>(i)] = i;
  std::size_t k = 0;
  for (std::size_t i = 0; i < sampleIndex.size(); ++i) {
    const double at = sampleIndex[i];
    while (k + 1 < knotIndex.size() && knotIndex[k + 1] <= at) ++k;
    if (knotIndex[k] == at) {
      out[i] = knotValue[k];
    } else {
      const double share = (at - knotIndex[k]) / (knotIndex[k + 1] - knotIndex[k]);
      out[i] = knotValue[k] + (knotValue[k + 1] - knotValue[k]) * share;
    }
  }
  return EnvelopeStatus::kDone;
}

}  // namespace karvel

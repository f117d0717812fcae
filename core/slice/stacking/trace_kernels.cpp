/*
 * Turns grid columns into stacked traces and adds their samples to single-precision cell sums. A
 * run of neighbouring columns is summed as the difference of two running sums, while single
 * columns collect in 32-bit partial sums that are then added to doubles. Row shifts left out of
 * the grid come off these sums before they are divided by the trace count, transformed and
 * clamped. Sums stay exact integers up to that division; from there on, the order of operations
 * affects the result.
 */
#include "core/slice/stacking/trace_kernels.h"

#include <algorithm>
#include <cmath>

#include "platform/parallel/parallel_for.h"
#include "platform/parallel/vector_clones.h"

namespace karvel {

namespace {

// PrefixRows for the samples [d0, d1) of every column.
KARVEL_VECTOR_CLONES void PrefixSampleRange(const uint16_t* grid, std::size_t used, std::size_t rows, std::size_t d0,
                                            std::size_t d1, uint32_t* prefix) {
  // The zero column in front lets a run that starts at column 0 be subtracted like any other, so
  // prefix needs (used + 1) * rows entries.
  for (std::size_t d = d0; d < d1; ++d) prefix[d] = 0;
  for (std::size_t a = 0; a < used; ++a) {
    const uint16_t* column = grid + a * rows;
    const uint32_t* before = prefix + a * rows;
    uint32_t* after = prefix + (a + 1) * rows;
    for (std::size_t d = d0; d < d1; ++d) after[d] = before[d] + column[d];
  }
}

}  // namespace

void PrefixRows(const uint16_t* grid, std::size_t used, std::size_t rows, uint32_t* prefix) {
  // Each thread takes a block of samples of every column; blocks of whole
  // cache lines keep the threads' writes apart.
  constexpr std::size_t kLine = 64 / sizeof(uint32_t);
  const std::size_t threads = ParallelThreads();
  // Rounds each thread's share up to whole lines: 1000 rows on 8 threads give 125, then 128. The
  // maximum keeps the block above zero when there are no rows.
  const std::size_t block = std::max(kLine, (rows + threads - 1) / threads + kLine - 1) / kLine * kLine;
  ParallelFor(rows, block, [&](std::size_t d0, std::size_t d1) { PrefixSampleRange(grid, used, rows, d0, d1, prefix); });
}

// Running sums may wrap at 2^32, yet the unsigned difference stays right while the run's own sum
// fits, which holds up to 65537 columns: from 4294967000 to 704 is 1000.
KARVEL_VECTOR_CLONES void AddPrefixDifference(const uint32_t* to, const uint32_t* from, std::size_t rows,
                                              double* stacked) {
  for (std::size_t d = 0; d < rows; ++d) stacked[d] += static_cast<uint32_t>(to[d] - from[d]);
}

// The same limit of 65537 columns applies to partial, which must go through AddPartial and be
// zeroed before it can overflow.
KARVEL_VECTOR_CLONES void AddColumn(const uint16_t* column, std::size_t rows, uint32_t* partial) {
  for (std::size_t d = 0; d < rows; ++d) partial[d] += column[d];
}

KARVEL_VECTOR_CLONES void SubtractShifts(const int32_t* shift, double count, std::size_t rows, double* stacked) {
  for (std::size_t d = 0; d < rows; ++d) stacked[d] -= count * shift[d];
}

KARVEL_VECTOR_CLONES void AddPartial(const uint32_t* partial, std::size_t rows, double* stacked) {
  for (std::size_t d = 0; d < rows; ++d) stacked[d] += partial[d];
}

// The count must not be zero. Only methods 1 and 2 measure from zero: with a mean of 49152 and
// zero at 32768 they give 32768 and 16384.
KARVEL_VECTOR_CLONES void TransformTrace(int method, const double* stacked, double count, double zero,
                                         std::size_t rows, double* out) {
  switch (method) {
    case 1:  // absolute value
      for (std::size_t d = 0; d < rows; ++d) out[d] = 2 * std::fabs(stacked[d] / count - zero);
      break;
    case 2:  // square
      for (std::size_t d = 0; d < rows; ++d) {
        const double s = stacked[d] / count - zero;
        out[d] = s * s / 16384;
      }
      break;
    case 3:  // instantaneous amplitude
      for (std::size_t d = 0; d < rows; ++d) out[d] = stacked[d] / count * std::sqrt(2.0);
      break;
    case 4:  // instantaneous power
      for (std::size_t d = 0; d < rows; ++d) out[d] = stacked[d] / count / 32767;
      break;
    default:  // as they are
      for (std::size_t d = 0; d < rows; ++d) out[d] = stacked[d] / count;
      break;
  }
}

KARVEL_VECTOR_CLONES void ClampTrace(const double* values, std::size_t rows, double* out) {
  for (std::size_t d = 0; d < rows; ++d) out[d] = values[d] < 0 ? 0.0 : values[d] > 65535 ? 65535.0 : values[d];
}


namespace {

inline double Clamped(double v) { return v < 0 ? 0.0 : v > 65535 ? 65535.0 : v; }

}  // namespace

// Gives in one pass what AddPrefixDifference on a cleared trace, SubtractShifts, TransformTrace
// and ClampTrace give in turn. Its formulas must match TransformTrace operation for operation, or
// the two paths could round differently.
KARVEL_VECTOR_CLONES void TransformClampedRun(int method, const uint32_t* to, const uint32_t* from, const int32_t* shift,
                                              double count, double zero, std::size_t rows, double* out) {
  auto sum = [&](std::size_t d) { return static_cast<double>(static_cast<uint32_t>(to[d] - from[d])) - count * shift[d]; };
  switch (method) {
    case 1:
      for (std::size_t d = 0; d < rows; ++d) out[d] = Clamped(2 * std::fabs(sum(d) / count - zero));
      break;
    case 2:
      for (std::size_t d = 0; d < rows; ++d) {
        const double s = sum(d) / count - zero;
        out[d] = Clamped(s * s / 16384);
      }
      break;
    case 3:
      for (std::size_t d = 0; d < rows; ++d) out[d] = Clamped(sum(d) / count * std::sqrt(2.0));
      break;
    case 4:
      for (std::size_t d = 0; d < rows; ++d) out[d] = Clamped(sum(d) / count / 32767);
      break;
    default:
      for (std::size_t d = 0; d < rows; ++d) out[d] = Clamped(sum(d) / count);
      break;
  }
}

float AddToCount(float count, int times) {
  // While the counts stay below 2^24 every step is exact, so it is count + times.
  if (count + static_cast<float>(times) <= 16777216.0f) return count + static_cast<float>(times);
  // Past 2^24 adding 1 to a float changes nothing, so 16777215 plus 3 ends at 16777216, where a
  // single addition would give 16777218.
  for (int i = 0; i < times; ++i) count = count + 1.0f;
  return count;
}

void AddRun(CellInfo& cell, const double* values, int first, int count) {
  float sum = cell.sum;
  // Rounds to float after every sample, so adding the values up in double first could change the
  // cell.
  for (int d = first; d < first + count; ++d) sum = static_cast<float>(static_cast<double>(sum) + values[d]);
  cell.sum = sum;
  cell.count = AddToCount(cell.count, count);
}

// Advances n independent sums together, each in step order with the rounding of AddRun. Counts are
// left to the caller.
KARVEL_VECTOR_CLONES void AddSideBySide(float* sums, const double* side, std::size_t n, std::size_t steps) {
  for (std::size_t i = 0; i < steps; ++i) {
    const double* values = side + i * n;
    for (std::size_t j = 0; j < n; ++j) sums[j] = static_cast<float>(static_cast<double>(sums[j]) + values[j]);
  }
}

}  // namespace karvel

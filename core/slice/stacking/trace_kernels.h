// The per-sample loops of the stacking step, kept apart so the compiler can
// build them for the wider vector unit as well (see vector_clones.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Longest run of traces whose 16-bit samples can be summed in 32 bits.
inline constexpr std::size_t kMaxTracesPer32BitSum = 65536;

// prefix[a * rows + d] = sum of samples d of columns 0 .. a - 1 of `grid`,
// modulo 2^32, for a = 0 .. used.
void PrefixRows(const uint16_t* grid, std::size_t used, std::size_t rows, uint32_t* prefix);

// stacked[d] += to[d] - from[d], the difference taken modulo 2^32.
void AddPrefixDifference(const uint32_t* to, const uint32_t* from, std::size_t rows, double* stacked);

// partial[d] += column[d]; stacked[d] += partial[d].
void AddColumn(const uint16_t* column, std::size_t rows, uint32_t* partial);
void AddPartial(const uint32_t* partial, std::size_t rows, double* stacked);

// The mean (stacked / count) of every sample turned into the amplitude
// measure of `method`.
void TransformTrace(int method, const double* stacked, double count, double zero, std::size_t rows, double* out);

// The values as they are added to cells: clamped to 0 .. 65535.
void ClampTrace(const double* values, std::size_t rows, double* out);

// stacked[d] -= count * shift[d]: sums of `count` values each, taken as
// sums of the values less their row's shift (exact while the sums are whole
// numbers below 2^53).
void SubtractShifts(const int32_t* shift, double count, std::size_t rows, double* stacked);

// For a box whose traces are one run: the running-sum difference to - from
// of every sample less `count` times its row's shift, taken as the stacked
// sum over `count` traces, turned into the amplitude measure and clamped, in
// one pass. The same operations as AddPrefixDifference (on zeros),
// SubtractShifts, TransformTrace and ClampTrace in turn.
void TransformClampedRun(int method, const uint32_t* to, const uint32_t* from, const int32_t* shift, double count,
                         double zero, std::size_t rows, double* out);

// Adds `count` values from values[first] on to a cell, in order, each sum and
// count rounded to single precision.
void AddRun(CellInfo& cell, const double* values, int first, int count);

// count + 1, `times` times over, each rounded to single precision.
float AddToCount(float count, int times);

// sums[j] += side[i * n + j] for i = 0 .. steps - 1, in order, each sum
// rounded to single precision as AddRun rounds it. The n sums are
// independent chains, so the processor works on them side by side.
void AddSideBySide(float* sums, const double* side, std::size_t n, std::size_t steps);

}  // namespace karvel

// Trace filters of the slice engine: removal of a file's mean trace, and the
// envelope over the positive peaks of a trace.
#pragma once

#include <cstddef>
#include <cstdint>

namespace karvel {

// Subtracts from every sample row of the grid (numTraces columns of
// numSamples values, column after column) the row's mean less 32768, so the
// data stay centred on 32768; results are clamped to 0..65535 and truncated.
// `rowSums`, when given, holds the sum of every row (gathered while the grid
// was read, see AddRowSums); otherwise the sums are taken from the grid.
void RemoveBackground(int numTraces, int numSamples, uint16_t* grid, const uint64_t* rowSums = nullptr);

// Adds `count` consecutive grid values, the first of them in row `firstRow`,
// to the sums of their rows (`rows` values per column; sums has `rows`
// entries). The values may start and end anywhere within a column.
void AddRowSums(const uint16_t* values, std::size_t count, std::size_t firstRow, std::size_t rows, uint64_t* sums);

// Outcomes of EnvelopeOverTrace.
enum EnvelopeStatus : int {
  kEnvelopeDone = 0,
  kEnvelopeNoMemory = 101,  // its temporary storage cannot be had
};

// Writes to `out` the envelope of the n samples of `in`: straight lines
// through the knots (the first sample, the last sample of every rise, and the
// last sample).
EnvelopeStatus EnvelopeOverTrace(int n, const double* in, double* out);

}  // namespace karvel

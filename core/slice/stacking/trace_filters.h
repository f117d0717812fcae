// Trace filters of the slice engine: removal of a file's mean trace, and the
// envelope over the positive peaks of a trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Subtracts from every sample row of the grid (numTraces columns of
// numSamples values, column after column) the row's mean less 32768, so the
// data stay centred on 32768; results are clamped to 0..65535 and truncated.
// `statistics`, when given and not empty, holds the figures of every row
// (gathered while the grid was read, see AddRowStatistics); otherwise they
// are taken from the grid.
//
// For a stacking step that sums values exactly, `sumShifts` (when given)
// takes over part of the work: a row whose values all stay within 0..65535
// once shifted by a whole number is left as it is in the grid, and gets that
// number in (*sumShifts)[row], since an exact sum of n of its values less n
// times the shift is the sum of the shifted values. Every other row is
// shifted here and gets 0. *sumShifts is left empty when every row was
// shifted here.
void RemoveBackground(int numTraces, int numSamples, uint16_t* grid, const RowStatistics* statistics = nullptr,
                      std::vector<int32_t>* sumShifts = nullptr);

// Outcomes of EnvelopeOverTrace.
enum class EnvelopeStatus {
  kDone,
  kNoMemory,  // its temporary storage cannot be had
};

// Writes to `out` the envelope of the n samples of `in`: straight lines
// through the knots (the first sample, the last sample of every rise, and the
// last sample).
EnvelopeStatus EnvelopeOverTrace(int n, const double* in, double* out);

}  // namespace karvel

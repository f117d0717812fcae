// The stacking step written as the plain loop over every (column, row) box and
// every used trace, with no index and no threads. It is the oracle the
// engine's SliceStacker is compared with: both must leave the same cell sums and
// write the same log bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/slice/job/generate_slices_status.h"
#include "core/slice/job/slice_job.h"
#include "core/slice/log/slice_log.h"
#include "core/slice/stacking/trace_filters.h"

namespace karvel {

// Adds one file's traces to the run's cell sums. For each column and row it averages the traces
// inside the box around the cell's centre, turns the mean into the chosen amplitude measure,
// optionally takes the envelope, and adds the clamped samples to the layers whose time range holds
// them. The file's grid and trace positions must already be in run.file. Cells are added to and
// not cleared here, so what earlier files left in them stays.
inline GenerateSlicesStatus ReferenceStackFile(SliceRun& run, SliceLog& slice_log) {
  const SliceJob& job = run.job;
  std::FILE* log = slice_log.File();
  const int n = run.file.grid_rows;
  std::vector<double> stacked(static_cast<std::size_t>(n));
  std::vector<double> transformed(static_cast<std::size_t>(n));
  std::vector<double> envelope(static_cast<std::size_t>(n));
  for (int c = 0; c < job.X_columns; ++c) {
    const double xc = job.X_first + c * job.cell_Xsize;
    // Boxes wider than the cell size overlap: with X_first 0, cell_Xsize 1 and box_Xsize 2,
    // columns 0 and 1 cover -1 to 1 and 0 to 2, so a trace at 0.5 counts in both.
    const double x1 = xc - job.box_Xsize / 2;
    const double x2 = xc + job.box_Xsize / 2;
    for (int r = 0; r < job.Y_rows; ++r) {
      const double yc = job.Y_first + r * job.cell_Ysize;
      const double y1 = yc - job.box_Ysize / 2;
      const double y2 = yc + job.box_Ysize / 2;
      std::fill(stacked.begin(), stacked.end(), 0.0);
      int stack_count = 0;
      for (int a = 0; a < run.file.grid_cols; ++a) {
        const double x = run.file.trace_Xval[a];
        const double y = run.file.trace_Yval[a];
        // The lower edge belongs to the box and the upper one does not, so a trace on the edge
        // shared by two touching boxes counts once.
        if (x1 <= x && x < x2 && y1 <= y && y < y2) {
          ++stack_count;
          for (int d = 0; d < n; ++d) stacked[d] += run.file.grid[static_cast<std::size_t>(a) * n + d];
        }
      }
      if (stack_count == 0) {
        if (log) {
          std::fprintf(log, "col = %d, row = %d\r\n", c, r);
          std::fprintf(log, "stack_count = %d, x = %g, x1 = %g, x2 = %g, y = %g, y1 = %g, y2 = %g\r\n", stack_count,
                       xc, x1, x2, yc, y1, y2);
        }
        continue;
      }
      for (int d = 0; d < n; ++d) stacked[d] /= stack_count;
      for (int d = 0; d < n; ++d) {
        const double s = stacked[d];
        switch (job.amp_method) {
          case 1: transformed[d] = 2 * std::fabs(s - job.zero_level); break;
          // With zero_level 32768, a mean of 33024 is 256 away and gives 65536 / 16384 = 4.
          case 2: transformed[d] = (s - job.zero_level) * (s - job.zero_level) / 16384; break;
          case 3: transformed[d] = s * std::sqrt(2.0); break;
          case 4: transformed[d] = s / 32767; break;
          default: transformed[d] = s; break;
        }
      }
      const double* values = transformed.data();
      if (job.envelope == 1) {
        // Boxes finished before this return have already been added to the cells.
        if (EnvelopeOverTrace(n, transformed.data(), envelope.data()) != EnvelopeStatus::kDone) return GenerateSlicesStatus::kEnvelopeFailed;
        values = envelope.data();
      }
      for (int k = 0; k < job.Z_layers; ++k) {
        const double zc = job.Z_first + k * job.cell_Zsize;
        const double z1 = zc - job.box_Zsize / 2;
        const double z2 = zc + job.box_Zsize / 2;
        for (int d = 0; d < n; ++d) {
          const double t = job.start_time + d * run.file.ns_per_sample;
          if (t < z1) continue;
          if (t >= z2) break;
          double v = values[d];
          // Clamping comes after the envelope, which therefore sees the unclamped amplitudes.
          if (v < 0) v = 0;
          if (v > 65535) v = 65535;
          CellInfo& cell = run.cell_info[CellIndex(job, c, r, k)];
          // Added one sample at a time, in order, as AddRun does: a subtotal added at once could
          // round differently.
          cell.sum = cell.sum + v;
          cell.count = cell.count + 1;
        }
      }
    }
  }
  return GenerateSlicesStatus::kDone;
}

}  // namespace karvel

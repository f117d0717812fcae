/*
 * Takes the mean of each reached cell in a layer, has FillSlice interpolate across that plane, and
 * stores the results in the cells it marks as filled. Cells are written only after their layer has
 * been gridded, so filled values never feed the interpolation of another cell.
 */
#include "core/slice/stacking/fill_between_lines.h"

#include "core/interpolate/fill_slice.h"

namespace karvel {

bool FillBetweenLines(SliceRun& run, std::string& error) {
  const SliceJob& job = run.job;
  // Returning here leaves the run's fill results as they were.
  if (job.interpolation.empty() || CellCount(job) == 0 || run.cell_info.size() != CellCount(job)) return true;
  const int slices = job.slice_dir == 0 ? job.X_columns : job.slice_dir == 1 ? job.Y_rows : job.Z_layers;
  run.results.filled_per_slice.assign(static_cast<std::size_t>(slices), 0);
  run.results.filled.assign(run.cell_info.size(), 0);
  InterpolationMethod method{job.interpolation, job.interpolation};
  SliceCells cells;
  cells.x_first = job.X_first;
  cells.cell_x = job.cell_Xsize;
  cells.y_first = job.Y_first;
  cells.cell_y = job.cell_Ysize;
  cells.columns = job.X_columns;
  cells.rows = job.Y_rows;
  const std::size_t plane = static_cast<std::size_t>(job.X_columns) * static_cast<std::size_t>(job.Y_rows);
  cells.values.resize(plane);
  cells.reached.resize(plane);
  FilledCells filled;
  for (int k = 0; k < job.Z_layers; ++k) {
    for (int r = 0; r < job.Y_rows; ++r) {
      for (int c = 0; c < job.X_columns; ++c) {
        const CellInfo& cell = run.cell_info[CellIndex(job, c, r, k)];
        const std::size_t i = static_cast<std::size_t>(r) * job.X_columns + c;
        cells.reached[i] = cell.count > 0;
        // The 0 is only a placeholder; the reached flag tells it from a real mean of 0.
        cells.values[i] = cell.count > 0 ? cell.sum / cell.count : 0.0f;
      }
    }
    // A failure leaves the layers before k already filled and counted.
    if (FillSlice(method, cells, job.blank_beyond, filled, error) != FillOutcome::kFilled) return false;
    if (filled.filled_count == 0) continue;
    for (int r = 0; r < job.Y_rows; ++r) {
      for (int c = 0; c < job.X_columns; ++c) {
        const std::size_t i = static_cast<std::size_t>(r) * job.X_columns + c;
        if (!filled.filled[i]) continue;
        // With count 1, sum / count gives back the interpolated value.
        run.cell_info[CellIndex(job, c, r, k)] = CellInfo{1.0f, filled.values[i]};
        run.results.filled[CellIndex(job, c, r, k)] = 1;
        // With slice_dir 1, a cell filled at row 3 of layer 5 counts towards slice 3.
        ++run.results.filled_per_slice[static_cast<std::size_t>(job.slice_dir == 0 ? c : job.slice_dir == 1 ? r : k)];
      }
    }
  }
  return true;
}

}  // namespace karvel

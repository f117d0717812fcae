#include "core/export/cell_values.h"

#include <algorithm>
#include <cstddef>

namespace karvel {
namespace {

// Number of slices, grid columns and grid rows of the set's direction, and
// the cell (column, row, layer) at (slice, grid column, grid row): the line
// order of the slice files.
struct SliceAxes {
  int slices, columns, rows;
};

SliceAxes AxesOf(const CellValues& cells, int direction) {
  if (direction == 0) return {cells.columns, cells.rows, cells.layers};
  if (direction == 1) return {cells.rows, cells.columns, cells.layers};
  return {cells.layers, cells.columns, cells.rows};
}

std::size_t CellAt(const CellValues& cells, int direction, int slice, int x, int y) {
  int c = x, r = y, k = slice;
  if (direction == 0) {
    c = slice, r = x, k = y;
  } else if (direction == 1) {
    c = x, r = slice, k = y;
  }
  return (static_cast<std::size_t>(c) * static_cast<std::size_t>(cells.rows) + static_cast<std::size_t>(r)) *
             static_cast<std::size_t>(cells.layers) +
         static_cast<std::size_t>(k);
}

}  // namespace

bool UseCellValues(const CellValues& cells, SliceSet& set) {
  const SliceAxes axes = AxesOf(cells, set.direction);
  if (cells.columns <= 0 || cells.rows <= 0 || cells.layers <= 0 ||
      cells.values.size() != static_cast<std::size_t>(cells.columns) * static_cast<std::size_t>(cells.rows) *
                                  static_cast<std::size_t>(cells.layers) ||
      set.SliceCount() != axes.slices || set.Columns() != axes.columns || set.Rows() != axes.rows) {
    return false;
  }
  bool anySet = false;
  for (int slice = 0; slice < axes.slices; ++slice) {
    SliceGrid& grid = set.slices[static_cast<std::size_t>(slice)];
    bool any = false;
    for (int y = 0; y < grid.rows; ++y) {
      for (int x = 0; x < grid.columns; ++x) {
        const float value = cells.values[CellAt(cells, set.direction, slice, x, y)];
        const std::size_t at = grid.Index(x, y);
        // An empty cell stays flagged as the INF file lists it.
        if (grid.empty[at]) continue;
        grid.values[at] = value;
        grid.low = any ? std::min(grid.low, grid.values[at]) : grid.values[at];
        grid.high = any ? std::max(grid.high, grid.values[at]) : grid.values[at];
        any = true;
      }
    }
    if (!any) continue;
    set.low = anySet ? std::min(set.low, grid.low) : grid.low;
    set.high = anySet ? std::max(set.high, grid.high) : grid.high;
    anySet = true;
  }
  return true;
}

}  // namespace karvel

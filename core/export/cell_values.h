// The cell values of a slice run before the 16-bit rounding, put in place of
// the values its TXT files hold, so the exports keep the run's precision.
#pragma once

#include <span>

#include "core/viewer/slice_set.h"

namespace karvel {

// A run's unrounded cell values: columns x rows x layers, indexed
// [column][row][layer] as the run's volume, NaN where a cell is empty.
struct CellValues {
  std::span<const float> values;
  int columns = 0;
  int rows = 0;
  int layers = 0;
};

// Replaces the values of `set` (read from the same run's INF file) by
// `cells`, slice by slice along the set's direction, and sets the value
// ranges again. False, leaving `set` unchanged, when the set's grid is not
// the cells' grid.
bool UseCellValues(const CellValues& cells, SliceSet& set);

}  // namespace karvel

// Fills the empty cells of one slice from the cells that traces reached,
// through GDAL's gridding API (GDALGridCreate): every reached cell is a
// point at its centre with its value, and each empty cell takes the value
// the method gives at its centre. Reached cells keep their own values.
// Cells farther than `blank_beyond` metres from every reached cell, and
// cells the method leaves without a value (too few points in its search
// ellipse), stay empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/interpolate/interpolation_method.h"

namespace karvel {

// A slice's cells: `columns` × `rows`, cell (c, r) centred at
// (x_first + c·cell_x, y_first + r·cell_y) and held at index r·columns + c.
struct SliceCells {
  double x_first = 0, cell_x = 0;
  double y_first = 0, cell_y = 0;
  int columns = 0, rows = 0;
  std::vector<float> values;
  std::vector<uint8_t> reached;  // 1 where traces reached the cell
};

enum class FillOutcome {
  kFilled,
  kBadGrid,      // sizes that disagree, or a cell size of 0 or less
  kGdalFailed,   // GDAL refused the method or the points
};

struct FilledCells {
  std::vector<float> values;     // reached and filled cells; others as given
  std::vector<uint8_t> filled;   // 1 where the value was interpolated
  std::vector<uint8_t> has_value;  // reached or filled
  long long filled_count = 0;
};

// Fills `cells` by `method`; `blank_beyond` <= 0 blanks nothing. `error`
// holds GDAL's reason on kGdalFailed.
FillOutcome FillSlice(const InterpolationMethod& method, const SliceCells& cells, double blank_beyond,
                      FilledCells& out, std::string& error);

}  // namespace karvel

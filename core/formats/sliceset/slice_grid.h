// One slice of a slice set as its TXT file holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvel {

// One slice: a grid of cells with `columns` values along the coordinate
// that varies fastest in its lines and `rows` along the other. Values row
// after row, as in the file.
struct SliceGrid {
  int columns = 0;
  int rows = 0;
  std::vector<double> values;
  std::vector<double> across;  // coordinate of each column
  std::vector<double> along;   // coordinate of each row
  std::vector<uint8_t> empty;  // 1 where the cell received no sample, as values
  std::vector<uint8_t> filled;  // 1 where its value was interpolated between lines
  double low = 0;              // smallest and largest value
  double high = 0;

  size_t Index(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
  }
  double At(int column, int row) const { return values[Index(column, row)]; }
  bool Empty(int column, int row) const { return empty[Index(column, row)] != 0; }
};

}  // namespace karvel

// A set of slice files as a slice run leaves them: the INF file and one TXT
// file per slice. Read back for viewing and drawing.
//
// Status convention: ReadSliceSet returns 0 on success and otherwise a code
// of SliceSetStatus; the set is left untouched on failure.
#pragma once

#include <cstddef>
#include <string>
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
  double low = 0;              // smallest and largest value
  double high = 0;

  double At(int column, int row) const {
    return values[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
  }
};

struct SliceSet {
  int direction = 2;  // the slice axis: 0 X, 1 Y, 2 Z
  std::vector<SliceGrid> slices;
  std::vector<double> from;  // each slice's extent along the slice axis
  std::vector<double> to;
  double low = 0;            // over every slice
  double high = 0;

  // Names of the slice axis and of the slices' column and row coordinates
  // ("X", "Y" or "Z").
  const char* AxisName() const;
  const char* AcrossName() const;
  const char* AlongName() const;
};

enum SliceSetStatus {
  kSliceSetRead = 0,
  kSliceSetNoInf = 1,       // the INF file cannot be read
  kSliceSetNotInf = 2,      // it names no TXT template, slice direction or slice count
  kSliceSetNoSlice = 3,     // a TXT file of the set cannot be read
  kSliceSetBadSlice = 4,    // a TXT file is not a full grid
  kSliceSetMixedGrids = 5,  // the slices differ in size
};

// Reads the INF file `infName` (a program file name) and every TXT file it
// lists. The TXT files are looked for under their template's name and, when
// that does not lead to them (a set copied elsewhere), beside the INF file.
int ReadSliceSet(const std::string& infName, SliceSet& set);
const char* ReadSliceSetMessage(int status);

// "Z 2.0000 to 6.0000": the extent of slice `index` along the slice axis.
std::string SliceWindowText(const SliceSet& set, size_t index);

// Reads one TXT slice file (a program file name) whose lines hold two
// coordinates and a value; `firstVariesFastest` tells which coordinate
// changes from line to line. False when it cannot be read or is not a full
// grid; `grid` is then unchanged.
bool ReadSliceGrid(const std::string& name, SliceGrid& grid, bool firstVariesFastest = true);

}  // namespace karvel

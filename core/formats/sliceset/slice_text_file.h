// The TXT file of one slice: an empty line, then a line per cell holding its
// two coordinates and its value, each printed after a blank, the lines
// ending in CR LF. Coordinates have four decimals; values are whole numbers
// in the slices across Y and reals of six significant digits otherwise.
// The writer prints by these formats; the reader takes any three finite
// numbers a line as the C library reads them, blanks around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/formats/sliceset/slice_grid.h"
#include "core/formats/sliceset/slice_set_record.h"

namespace karvel {

inline constexpr const char* kSliceTextCoordinate = " %11.4f";
inline constexpr const char* kSliceTextWholeValue = " %6d";
inline constexpr const char* kSliceTextRealValue = " %g";

// What a set's TXT files are written from: the volume's three axes (X, Y, Z)
// and its values, indexed [column][row][layer], as the run expanded them;
// they are printed divided by 8.
struct SliceTextVolume {
  int direction = 2;  // the slice axis: 0 X, 1 Y, 2 Z
  int counts[3] = {};
  double first[3] = {};  // centre of the first cell along each axis
  double cell[3] = {};
  std::span<const std::uint16_t> values;
};

// Prints a volume's slices, one TXT file each. A line shows the slice's two
// coordinates, Z first in vertical slices and X first in horizontal ones,
// the coordinate named second varying fastest in vertical slices and the
// first in horizontal ones. Coordinates advance by repeated addition of the
// cell size; coordinate and value texts are made once for every slice.
class SliceTextWriter {
 public:
  explicit SliceTextWriter(const SliceTextVolume& volume);

  // Slices along the slice axis; none for a direction other than 0, 1, 2.
  int SliceCount() const;
  // Writes slice `slice` (from 0) into `file`, adding its size and CRC-32
  // to `record`. False when a write fails, and with nothing written when
  // there is no such slice or the values do not hold every cell.
  bool Write(std::FILE* file, int slice, SliceFileRecord& record);

 private:
  const std::string& ValueText(std::uint16_t value);

  SliceTextVolume volume_;
  std::vector<std::string> coordinates_[3];
  std::vector<std::string> values_;  // made when first printed
};

// What reading a TXT slice file found.
struct SliceTextRead {
  bool opened = false;
  size_t bytes = 0;  // the file's size and CRC-32
  uint32_t crc = 0;
  size_t badLine = 0;  // first line (from 1) that is not "a b value"; 0 if none
  size_t cells = 0;    // cell lines read, at most one more than asked for
  bool full = false;   // the cells make a full grid, now in `grid`
};

// Reads the cells of the TXT slice file `path` (a native path), one
// "a b value" line each (blank lines skipped), stopping after `maxCells` + 1,
// and arranges them into `grid` when they make a full grid;
// `firstVariesFastest` tells which coordinate changes from line to line.
// `grid` is unchanged unless the result is full; no cell is flagged empty.
SliceTextRead ReadSliceTextFile(const std::string& path, bool firstVariesFastest, size_t maxCells, SliceGrid& grid);

}  // namespace karvel

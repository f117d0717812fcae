// The TXT file of one slice: a line per cell holding its two coordinates and
// its value, each printed after a blank, the lines ending in CR LF. The
// coordinates have four decimals; values are whole numbers in vertical
// slices along Y and shortest reals otherwise. The file starts with an empty
// line. The writer prints by these formats; the reader takes any three
// finite decimal numbers a line, blanks and tabs around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/formats/sliceset/slice_grid.h"

namespace karvel {

inline constexpr const char* kSliceTextCoordinate = " %11.4f";
inline constexpr const char* kSliceTextWholeValue = " %6d";
inline constexpr const char* kSliceTextRealValue = " %g";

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
// Reads the cells of the TXT slice file `path`, one "a b value" line each
// (blank lines skipped), stopping after `maxCells` + 1, and arranges them
// into `grid` when they make a full grid.
SliceTextRead ReadSliceTextFile(const std::string& path, bool firstVariesFastest, size_t maxCells, SliceGrid& grid);

}  // namespace karvel

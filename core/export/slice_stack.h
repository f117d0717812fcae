// A finished slice run read back from its INF file and TXT slice files, as a
// plain record: the grid of every slice in its own plane, each slice's window
// along the slice axis, and the cell values with a flag for empty cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvel {

// Extent of one slice along the slice axis (ns for horizontal slices,
// metres for vertical ones): centre minus and plus half the box.
struct SliceWindow {
  double from = 0;
  double to = 0;
};

struct SliceStack {
  int slice_dir = 2;  // 0 across X, 1 across Y, 2 horizontal (Z)
  std::string name;   // base name of the slice files ("DEMO" for DEMO01.TXT)
  // Cells of every slice in its plane: nx along the plane's first axis (X,
  // or Y for slices across X), ny along its second (Y for horizontal slices,
  // time for vertical ones).
  int nx = 0;
  int ny = 0;
  // Centre of cell (0, 0) and the distance between cell centres, in the
  // plane's axes (metres; ns along time).
  double origin_x = 0;
  double origin_y = 0;
  double cell_x = 0;
  double cell_y = 0;
  std::vector<SliceWindow> windows;  // one per slice, in slice order
  // Slice after slice; within a slice ny rows of nx values, row 0 at
  // origin_y, as the TXT files list them.
  std::vector<float> values;
  std::vector<uint8_t> empty;  // 1 where the cell received no sample

  int SliceCount() const { return static_cast<int>(windows.size()); }
  std::size_t CellsPerSlice() const { return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny); }
  std::size_t Index(int slice, int x, int y) const {
    return static_cast<std::size_t>(slice) * CellsPerSlice() + static_cast<std::size_t>(y) * nx + x;
  }
};

// Reads the INF file `infName` (a program file name: drive letter or native
// path) and its slice files, which must lie beside it. Returns "" on success,
// otherwise what is missing or inconsistent.
std::string ReadSliceStack(const std::string& infName, SliceStack& set);

}  // namespace karvel

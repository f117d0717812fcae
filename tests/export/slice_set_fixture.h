// A finished slice run written by the program's own writers into a
// temporary drive c: a volume of 3 columns (X 0..2 m), 2 rows (Y 0..1 m)
// and 4 layers (Z 2 ns apart from 2 ns, boxes 4 ns), cell (c, r, k) holding
// the value CellNumber(c, r, k) once divided by 8; cell (1, 0, 2) is empty.
#pragma once

#include <filesystem>

#include "core/slice/slice_job.h"
#include "support/temp_drives.h"

namespace karvel::test {

inline int CellNumber(int c, int r, int k) { return (c * 2 + r) * 4 + k + 1; }

class SliceSetFixture {
 public:
  // Writes GRID01.TXT ... and GRID.INF into c:\out for slices along `sliceDir`.
  explicit SliceSetFixture(int sliceDir = 2);

  std::filesystem::path Out() const { return drives.Drive() / "out"; }
  static constexpr const char* kInf = "c:\\out\\grid.INF";

  TempDrives drives;
};

}  // namespace karvel::test

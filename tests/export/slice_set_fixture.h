// A finished slice run written by the program's own writers into a
// temporary drive c: the small job of support/small_slice_job.h with its
// cell (1, 0, 2) empty.
#pragma once

#include <filesystem>

#include "core/slice/job/slice_job.h"
#include "support/small_slice_job.h"
#include "support/temp_drives.h"

namespace karvel::test {

class SliceSetFixture {
 public:
  // Writes GRID01.TXT ... and GRID.INF into c:\out for slices along `sliceDir`.
  explicit SliceSetFixture(int sliceDir = 2);

  std::filesystem::path Out() const { return drives.Drive() / "out"; }
  static constexpr const char* kInf = "c:\\out\\grid.INF";

  TempDrives drives;
};

}  // namespace karvel::test

// The folder of real field files: $KARVEL_REALDATA, or ../shared/realdata
// beside the project's source folder. The files are not part of the project,
// so tests that read them skip when they are absent.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "support/run_program.h"

namespace karvel::test {

inline std::filesystem::path RealDataFolder() {
  if (const char* folder = std::getenv("KARVEL_REALDATA"); folder && *folder) return folder;
  return SourceRoot().parent_path() / "shared" / "realdata";
}

}  // namespace karvel::test

// Skips the test when the real file `name` is not there.
#define KARVEL_REQUIRE_REALDATA(name)                                                                  \
  do {                                                                                                 \
    if (!std::filesystem::exists(::karvel::test::RealDataFolder() / (name))) {                         \
      GTEST_SKIP() << "real data file " << (::karvel::test::RealDataFolder() / (name)).string()       \
                   << " is not there (set KARVEL_REALDATA to the folder of real field files)";         \
    }                                                                                                  \
  } while (0)

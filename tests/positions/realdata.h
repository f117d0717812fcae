// The folder of real field files: KARVEL_REALDATA, or ../shared/realdata
// beside the project's source tree.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace karvel::test {

inline std::filesystem::path RealDataFolder() {
  if (const char* folder = std::getenv("KARVEL_REALDATA"); folder && *folder) return folder;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "shared" /
         "realdata";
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

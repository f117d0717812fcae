// A fresh temporary folder per test, set as KARVEL_DRIVES (with drive c made)
// and as the current directory, so every file name the program builds lands
// inside it. Restores the environment and the directory afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace karvel::test {

class TempDrives {
 public:
  TempDrives();
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // Real path of drive `letter` ("c" → <root>/drives/c).
  std::filesystem::path Drive(char letter = 'c') const;
  // Makes a folder below the root (parents included) and returns it.
  std::filesystem::path MakeDir(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path oldCwd_;
  std::string oldDrives_;
  bool hadDrives_ = false;
};

// Whole contents of a file, or "<missing>" when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
// Whether the file starts with the PNG signature.
bool IsPngFile(const std::filesystem::path& path);
// Writes `text` to `path`, creating parent folders.
void WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace karvel::test

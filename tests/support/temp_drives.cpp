/*
 * Gives a test its own folder tree, points KARVEL_DRIVES and the current directory into it, and
 * restores both on destruction. Both belong to the whole process, so overlapping objects must be
 * destroyed in reverse order.
 */
#include "support/temp_drives.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace karvel::test {

TempDrives::TempDrives() {
  std::string pattern = (fs::temp_directory_path() / "karvel-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(root_ / "drives" / "c");
  if (const char* old = std::getenv("KARVEL_DRIVES")) {
    // Tells a variable that was set but empty from one that was unset.
    hadDrives_ = true;
    oldDrives_ = old;
  }
  ::setenv("KARVEL_DRIVES", (root_ / "drives").c_str(), 1);
  oldCwd_ = fs::current_path();
  fs::create_directories(root_ / "cwd");
  fs::current_path(root_ / "cwd");
}

TempDrives::~TempDrives() {
  std::error_code ec;
  // Leaves the tree before deleting it. The error codes keep a failure from throwing out of the
  // destructor.
  fs::current_path(oldCwd_, ec);
  if (hadDrives_) ::setenv("KARVEL_DRIVES", oldDrives_.c_str(), 1);
  else ::unsetenv("KARVEL_DRIVES");
  fs::remove_all(root_, ec);
}

fs::path TempDrives::Drive(char letter) const { return root_ / "drives" / std::string(1, letter); }

fs::path TempDrives::MakeDir(const fs::path& relative) const {
  fs::create_directories(root_ / relative);
  return root_ / relative;
}

std::string ReadFileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The marker keeps a missing file distinct from an empty one.
  if (!in) return "<missing>";
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileText(const fs::path& path, const std::string& text) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Searching backwards from position 0 compares only the file's start.
bool IsPngFile(const std::filesystem::path& path) { return ReadFileText(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

}  // namespace karvel::test

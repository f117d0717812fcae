/*
 * Makes the folder with mkdtemp, keeps its name registered as a temporary until the destructor has
 * tried to remove it, and moves finished files out by renaming them one by one.
 */
#include "platform/staging_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/interruption.h"

namespace karvel {

namespace fs = std::filesystem;

StagingFolder::StagingFolder(const std::string& parent) {
  std::string pattern = (fs::path(parent) / ".karvel-staging-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a null-ended buffer that it may
  // change.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  path_ = CreateRegisteredTemporary([&] { return ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string(); });
}

StagingFolder::~StagingFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  UnregisterTemporary(path_);
}

std::string StagingFolder::MoveAllInto(const std::string& destination) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec)) {
    const fs::path target = fs::path(destination) / entry.path().filename();
    fs::rename(entry.path(), target, ec);
    // Files renamed before the failure stay in the destination; the rest go with this folder.
    if (ec) return "cannot write " + target.string() + ": " + ec.message();
  }
  if (ec) return "cannot read " + path_ + ": " + ec.message();
  return "";
}

}  // namespace karvel

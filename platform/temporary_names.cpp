/*
 * Builds temporary names that carry the writer's process id, and reads that id back to find
 * leftovers. TemporaryPattern and WriterOf must agree on the layout: a change to one without the
 * other would make RemoveStaleTemporaries pass over every leftover. Deleting needs a name that
 * parses, a writer that is gone and a regular file.
 */
#include "platform/temporary_names.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace karvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = ".karvel-";
constexpr std::size_t kSuffixLength = 6;  // mkstemp's XXXXXX

// The writer's process id of a temporary file name, or 0 when the name is
// not one of ours.
pid_t WriterOf(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // The last marker counts, since the destination's own name may contain one. A marker at the very
  // start names no destination, so staging folders (".karvel-staging-...") are not taken for
  // temporaries.
  const std::size_t marker = name.rfind(kMarker);
  if (marker == std::string::npos || marker == 0) return 0;
  const std::size_t digits = marker + std::char_traits<char>::length(kMarker);
  const std::size_t dash = name.find('-', digits);
  // For ".A.TXT.karvel-12-abcdef" the marker is at 6, the digits start at 14 and the dash is at
  // 16; 23 - 16 - 1 leaves the 6 characters of the suffix.
  if (dash == std::string::npos || dash == digits || name.size() - dash - 1 != kSuffixLength) return 0;
  if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(digits), name.begin() + static_cast<std::ptrdiff_t>(dash),
                   [](char c) { return c >= '0' && c <= '9'; }) ||
      dash - digits > 9)
    return 0;
  // At most nine digits get here, so the number fits a 32-bit pid_t.
  return static_cast<pid_t>(std::strtol(name.c_str() + digits, nullptr, 10));
}

// A process that cannot be signalled for want of permission still runs.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string TemporaryPattern(const std::string& path) {
  const fs::path target(path);
  return (target.parent_path() / ("." + target.filename().string() + kMarker + std::to_string(::getpid()) + "-XXXXXX"))
      .string();
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t writer = WriterOf(name);
    if (writer <= 0 || writer == ::getpid() || Running(writer)) continue;
    // Errors about one entry have codes of their own, because an error in ec would end the whole
    // listing.
    std::error_code kind;
    if (!it->is_regular_file(kind) || kind) continue;
    std::error_code gone;
    // remove() answers false when the file is already gone, so a name is reported only by the run
    // that removed it.
    if (fs::remove(it->path(), gone) && !gone) removed.push_back(name);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

std::string StaleTemporariesNote(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string note = "Removed " + std::to_string(names.size()) + " temporary file" + (names.size() == 1 ? "" : "s") +
                     " left by a stopped run:";
  for (std::size_t i = 0; i < names.size(); ++i) note += (i == 0 ? " " : ", ") + names[i];
  return note;
}

}  // namespace karvel

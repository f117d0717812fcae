#include "platform/atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interruption.h"
#include "platform/path.h"
#include "platform/temporary_names.h"

namespace karvel {
namespace {

// The process's file-creation mask, read without changing it (umask() can
// only be read by setting it, which would race with other threads).
mode_t CurrentUmask() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  unsigned mask = 022;
  if (status) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
  }
  return static_cast<mode_t>(mask);
}

// The open OutputSet; its files are added from any thread of the work.
std::mutex setMutex;
OutputSet* openSet = nullptr;

}  // namespace

OutputSet::OutputSet() {
  const std::lock_guard lock(setMutex);
  if (openSet) return;
  openSet = this;
  outer_ = true;
}

OutputSet::~OutputSet() {
  const std::lock_guard lock(setMutex);
  if (!outer_) return;
  for (const Held& file : held_) {
    if (file.temporary.empty()) continue;  // a removal not made
    std::remove(file.temporary.c_str());
    UnregisterTemporary(file.temporary);
  }
  openSet = nullptr;
}

OutputSet* OutputSet::Open() {
  const std::lock_guard lock(setMutex);
  return openSet;
}

void OutputSet::Hold(std::string temporary, std::string destination, bool sync) {
  const std::lock_guard lock(setMutex);
  const auto older = std::find_if(held_.begin(), held_.end(), [&](const Held& file) { return file.destination == destination; });
  if (older != held_.end()) {
    if (!older->temporary.empty()) {
      std::remove(older->temporary.c_str());
      UnregisterTemporary(older->temporary);
    }
    held_.erase(older);
  }
  held_.push_back({std::move(temporary), std::move(destination), sync});
}

bool OutputSet::Retarget(const std::string& destination, const std::string& to) {
  const std::lock_guard lock(setMutex);
  const auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& file) {
    return file.destination == destination && !file.temporary.empty();
  });
  if (held == held_.end()) return false;
  held->destination = to;
  return true;
}

bool MoveFileReplace(std::string_view from, std::string_view to) {
  const std::string source = ResolvePath(from), target = ResolvePath(to);
  if (OutputSet* set = OutputSet::Open(); set && set->Retarget(source, target)) return true;
  return std::rename(source.c_str(), target.c_str()) == 0;
}

bool RemoveFileInTurn(std::string_view name) {
  const std::string path = ResolvePath(name);
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode)) return false;
  if (OutputSet* set = OutputSet::Open()) {
    set->Hold("", path, false);
    return true;
  }
  return std::remove(path.c_str()) == 0;
}

bool OutputSet::Commit() {
  // A stop by a signal waits until all are in place. The section is taken
  // before the set's lock, in the order of a writer that holds a section
  // while its files reach the set (SaveSliceSet): the other order could
  // deadlock with it.
  const UninterruptedSection whole;
  const std::lock_guard lock(setMutex);
  if (!outer_) return true;
  bool moved = true;
  for (const Held& file : held_) {
    if (file.temporary.empty()) {
      if (std::remove(file.destination.c_str()) != 0 && errno != ENOENT) moved = false;
      continue;
    }
    if (std::rename(file.temporary.c_str(), file.destination.c_str()) == 0) {
      if (file.sync) SyncFolderOf(file.destination);
    } else {
      std::remove(file.temporary.c_str());
      moved = false;
    }
    UnregisterTemporary(file.temporary);
  }
  held_.clear();
  return moved;
}

bool SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

AtomicOutput::AtomicOutput(std::string_view name, const char* mode) : path_(ResolvePath(name)) {
  struct stat status;
  if (::stat(path_.c_str(), &status) == 0) {
    // A folder in the destination's place could never be replaced by the file.
    if (S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return;
    }
    // A device or pipe is written to as it is: renaming a file over it
    // would replace the device.
    if (!S_ISREG(status.st_mode)) {
      file_ = std::fopen(path_.c_str(), mode);
      return;
    }
  }
  // mkstemp gives a name no other writer holds, in the destination's folder
  // so that the final rename never crosses file systems; the name carries
  // this process's id so that a later run can remove it should we be killed.
  std::string pattern = TemporaryPattern(path_);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = -1;
  temp_path_ = CreateRegisteredTemporary([&] {
    fd = mkstemp(buffer.data());
    return fd < 0 ? std::string() : std::string(buffer.data());
  });
  if (fd < 0) return;
  // mkstemp creates the file for its owner only; give it the mode a plain
  // fopen() would have given.
  fchmod(fd, 0666 & ~CurrentUmask());
  file_ = fdopen(fd, mode);
  if (!file_) {
    close(fd);
    std::remove(temp_path_.c_str());
    ForgetTemporary();
  }
}

AtomicOutput::~AtomicOutput() { Abandon(); }

bool AtomicOutput::Finish() {
  if (!file_) return finished_;
  const bool written =
      std::fflush(file_) == 0 && !std::ferror(file_) && (!sync_ || ::fsync(::fileno(file_)) == 0);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  finished_ = written && closed;
  if (!finished_ && !temp_path_.empty()) {
    std::remove(temp_path_.c_str());
    ForgetTemporary();
  }
  return finished_;
}

bool AtomicOutput::Commit() {
  if (!Finish()) return false;
  finished_ = false;                       // a second Commit() has nothing to move
  if (temp_path_.empty()) return true;  // written in place
  if (OutputSet* set = OutputSet::Open()) {
    // The set moves it into place with the operation's other files.
    set->Hold(temp_path_, path_, sync_);
    temp_path_.clear();
    return true;
  }
  const bool moved = std::rename(temp_path_.c_str(), path_.c_str()) == 0;
  if (!moved) std::remove(temp_path_.c_str());
  ForgetTemporary();
  if (moved && sync_) SyncFolderOf(path_);
  return moved;
}

void AtomicOutput::Abandon() {
  finished_ = false;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_path_.empty()) {
    std::remove(temp_path_.c_str());
    ForgetTemporary();
  }
}

void AtomicOutput::ForgetTemporary() {
  UnregisterTemporary(temp_path_);
  temp_path_.clear();
}

}  // namespace karvel

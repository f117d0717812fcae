#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/interruption.h"

namespace karvel {
namespace {

constexpr const char* kLockName = ".karvel.lock";

// The description the holder left in the lock file.
std::string HolderOf(int fd) {
  char text[256];
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder = got > 0 ? std::string(text, static_cast<std::size_t>(got)) : "";
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
  return holder.empty() ? "another run" : holder;
}

}  // namespace

FolderLock::FolderLock(std::string folder, std::string holder) : folder_(std::move(folder)), holder_(std::move(holder)) {}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no file is left behind: a run waiting
  // on it finds the name gone once it gets the lock, and tries again.
  UnregisterTemporary(path_);
  ::unlink(path_.c_str());
  ::close(fd_);
}

FolderLock::Outcome FolderLock::Lock(bool wait, const std::function<void(const std::string& other)>& waiting) {
  if (fd_ >= 0) return Outcome::kLocked;
  path_ = (std::filesystem::path(folder_.empty() ? "." : folder_) / kLockName).string();
  bool told = false;
  for (;;) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return Outcome::kNoLockFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        ::close(fd);
        return Outcome::kNoLockFile;
      }
      if (!told) waiting(HolderOf(fd));
      told = true;
      if (!wait) {
        ::close(fd);
        return Outcome::kHeld;
      }
      int locked = 0;
      do {
        locked = ::flock(fd, LOCK_EX);
      } while (locked != 0 && errno == EINTR);
      if (locked != 0) {
        ::close(fd);
        return Outcome::kNoLockFile;
      }
    }
    // The lock counts only on the file the name still stands for: the run
    // before may have removed it as it ended.
    struct stat held {}, named {};
    const bool replaced = ::fstat(fd, &held) == 0 && (::stat(path_.c_str(), &named) != 0
                                                         ? errno == ENOENT
                                                         : held.st_dev != named.st_dev || held.st_ino != named.st_ino);
    if (!replaced) {
      fd_ = fd;
      // A stop by a signal removes it as well.
      CreateRegisteredTemporary([&] { return path_; });
      break;
    }
    ::close(fd);
  }
  // Ours now: say who holds it, for the next run that finds it taken (when
  // this cannot be written they read "another run"; the lock holds all the
  // same).
  const std::string text = holder_ + "\n";
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, text.data(), text.size(), 0);
  return Outcome::kLocked;
}

}  // namespace karvel

#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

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
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::Outcome FolderLock::Lock(bool wait, const std::function<void(const std::string& other)>& waiting) {
  if (fd_ >= 0) return Outcome::kLocked;
  const std::string path = (std::filesystem::path(folder_.empty() ? "." : folder_) / kLockName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return Outcome::kNoLockFile;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      return Outcome::kNoLockFile;
    }
    waiting(HolderOf(fd));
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
  // Ours now: say who holds it, for the next run that finds it taken (when
  // this cannot be written they read "another run"; the lock holds all the
  // same).
  const std::string text = holder_ + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
  fd_ = fd;
  return Outcome::kLocked;
}

}  // namespace karvel

#include "core/slice/log/slice_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <string>
#include <system_error>

#include "platform/parallel/parallel_for.h"
#include "platform/path.h"

namespace karvel {
namespace {

// Storage the queued writes may hold before Queue waits for the log's
// thread: a few files' worth of empty-box lists.
constexpr std::size_t kQueueBytes = std::size_t{16} << 20;

// Puts a new, empty file in place of the file at `path`, keeping its
// permissions, and returns it open for writing; `previous` is left holding
// the old file open. Its storage is given back only when `previous` is
// closed, which for a large file on a disk that discards freed blocks takes
// about as long as writing it anew, so the caller can do that elsewhere.
// Returns -1, changing nothing, unless the path holds a non-empty regular
// file of its own (not a link to elsewhere, a device or one of several hard
// links) that could be written, and a new file can be made beside it.
int ReplaceWithEmptyFile(const std::string& path, int& previous) {
  previous = -1;
  struct stat before {};
  if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_nlink != 1 || before.st_size == 0)
    return -1;
  const int old = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (old < 0) return -1;
  struct stat opened {};
  std::string temporary = path + ".XXXXXX";
  const int fd = ::fstat(old, &opened) == 0 && opened.st_ino == before.st_ino && opened.st_dev == before.st_dev
                     ? ::mkostemp(temporary.data(), O_CLOEXEC)
                     : -1;
  if (fd < 0) {
    ::close(old);
    return -1;
  }
  if (::fchmod(fd, before.st_mode & 0777) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    ::close(old);
    return -1;
  }
  previous = old;
  return fd;
}

}  // namespace

void LogOutput::Write(const void* data, std::size_t size) {
  const iovec piece{const_cast<void*>(data), size};
  Write(&piece, 1);
}

void LogOutput::Write(const iovec* pieces, std::size_t count) {
  std::size_t first = 0;
  std::size_t done = 0;  // bytes of pieces[first] already written
  while (!failed_ && first < count) {
    iovec batch[IOV_MAX];
    std::size_t n = 0;
    for (std::size_t i = first; i < count && n < IOV_MAX; ++i, ++n) batch[n] = pieces[i];
    batch[0].iov_base = static_cast<char*>(batch[0].iov_base) + done;
    batch[0].iov_len -= done;
    const ssize_t written = ::writev(fd_, batch, static_cast<int>(n));
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return;
    }
    if (written == 0 && batch[0].iov_len > 0) {
      failed_ = true;
      return;
    }
    // Move past the pieces written in full.
    auto left = static_cast<std::size_t>(written);
    while (first < count && left >= pieces[first].iov_len - done) {
      left -= pieces[first].iov_len - done;
      done = 0;
      ++first;
    }
    done += left;
  }
}

SliceLog::SliceLog(const char* name) {
  if (!name) return;
  const std::string path = ResolvePath(name);
  int previous = -1;
  const int replaced = ReplaceWithEmptyFile(path, previous);
  const int fd = replaced >= 0 ? replaced : ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) file_ = ::fdopen(fd, "wb");
  if (!file_) {
    if (fd >= 0) ::close(fd);
    if (previous >= 0) ::close(previous);
    return;
  }
  output_ = LogOutput(fd);
  if (previous >= 0) {
    // The earlier run's file goes on a thread of its own, beside the writes.
    try {
      release_ = std::thread([previous] { ::close(previous); });
    } catch (const std::system_error&) {
      ::close(previous);
    }
    return;
  }
  // A file that could not be replaced is emptied on the log's thread.
  Queue([fd](LogOutput& output) {
    if (::ftruncate(fd, 0) != 0) output.Fail();
  });
}

SliceLog::~SliceLog() { Close(); }

bool SliceLog::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (release_.joinable()) release_.join();
  std::unique_lock<std::mutex> lock(mutex_);
  WriteQueued(lock);  // what is left when no thread could be started
  if (!file_) return !output_.Failed();
  if (std::fflush(file_) != 0 || std::ferror(file_)) output_.Fail();
  if (std::fclose(file_) != 0) output_.Fail();
  file_ = nullptr;
  return !output_.Failed();
}

std::FILE* SliceLog::File() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
  return file_;
}

void SliceLog::Queue(std::function<void(LogOutput&)> write, std::size_t bytes) {
  if (!file_) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queuedBytes_ < kQueueBytes || !thread_.joinable(); });
    queue_.emplace_back(std::move(write), bytes);
    queuedBytes_ += bytes;
  }
  changed_.notify_all();
  if (thread_.joinable()) return;
  try {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;
        WriteQueued(lock);
      }
    });
  } catch (const std::system_error&) {
    std::unique_lock<std::mutex> lock(mutex_);
    WriteQueued(lock);  // no thread to be had: write in the caller's turn
  }
}

void SliceLog::WriteQueued(std::unique_lock<std::mutex>& lock) {
  while (!queue_.empty()) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    const std::size_t bytes = item.second;
    writing_ = true;
    lock.unlock();
    // Text written through File() goes out before the queued write.
    if (std::fflush(file_) != 0) output_.Fail();
    try {
      // Parallel work started meanwhile leaves this thread a core: with a
      // log, its writes pace the run, and sharing the cores slowed them.
      const CoreReservation writing(1);
      item.first(output_);
    } catch (const std::bad_alloc&) {
      output_.Fail();  // without storage for its text the log would have a gap
    }
    item = {};
    lock.lock();
    queuedBytes_ -= std::min(queuedBytes_, bytes);
    writing_ = false;
    changed_.notify_all();
  }
  changed_.notify_all();
}

}  // namespace karvel

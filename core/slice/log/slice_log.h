// The diagnostic log of a slice run, "c:\GPR_OUTPUT\output.txt": created anew
// by every run, written through the run, closed at its end. Its folder is not
// created; when the file cannot be opened the run goes on without a log.
//
// Writes are queued: they happen in order on a thread of the log's own, so
// the run need not wait for them. An existing file is replaced by a new,
// empty one with its permissions, and the old one's storage is given back on
// another thread; a file that cannot be replaced (a link, a device) is
// emptied on the log's thread before the first write. The queue is bounded
// by the bytes its writes hold, so a slow disk holds the run back instead of
// filling the memory. The file is closed only after the queued writes are
// done.
#pragma once

#include <sys/uio.h>

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace karvel {

inline constexpr const char* kSliceLogName = "c:\\GPR_OUTPUT\\output.txt";

// Writes to the log's file descriptor. The first failed write is remembered
// and every later one is skipped, so the log is never written with a gap.
class LogOutput {
 public:
  explicit LogOutput(int fd) : fd_(fd) {}

  void Write(const void* data, std::size_t size);
  // The pieces in order, gathered into as few system calls as possible.
  void Write(const iovec* pieces, std::size_t count);

  void Fail() { failed_ = true; }
  bool Failed() const { return failed_; }

 private:
  int fd_;
  bool failed_ = false;
};

class SliceLog {
 public:
  // Opens (creates, or empties on the log's thread) the file `name`; no log
  // when that fails or `name` is null.
  explicit SliceLog(const char* name = kSliceLogName);
  // Finishes the queued writes and closes the file.
  ~SliceLog();
  SliceLog(const SliceLog&) = delete;
  SliceLog& operator=(const SliceLog&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  // The open file for writing now, after every queued write; null without a log.
  std::FILE* File();

  // Queues `write` to be called with the log's output after the writes
  // queued before it; `bytes` is the storage it holds, counted against the
  // queue's bound (waits while the queue is full). Does nothing without a log.
  void Queue(std::function<void(LogOutput&)> write, std::size_t bytes = 0);

  // Finishes the queued writes and closes the file. False when any write
  // failed (the log is then cut short); true without a log.
  bool Close();

 private:
  using Item = std::pair<std::function<void(LogOutput&)>, std::size_t>;
  void WriteQueued(std::unique_lock<std::mutex>& lock);

  std::FILE* file_ = nullptr;
  LogOutput output_{-1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  std::size_t queuedBytes_ = 0;
  bool writing_ = false;
  bool closing_ = false;
  std::thread thread_;
  std::thread release_;  // closes the replaced file
};

}  // namespace karvel

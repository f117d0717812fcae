// The diagnostic log of a slice run, "c:\GPR_OUTPUT\output.txt": created anew
// by every run, written through the run, closed at its end. Its folder is not
// created; when the file cannot be opened the run goes on without a log.
//
// Writes can be queued: they then happen in order on a thread of the log's
// own, so the run need not wait for them. The file is closed only after the
// queued writes are done.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace karvel {

inline constexpr const char* kSliceLogName = "c:\\GPR_OUTPUT\\output.txt";

class SliceLog {
 public:
  // Opens (creates or empties) the file `name`; no log when that fails.
  explicit SliceLog(const char* name = kSliceLogName);
  // Finishes the queued writes and closes the file.
  ~SliceLog();
  SliceLog(const SliceLog&) = delete;
  SliceLog& operator=(const SliceLog&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  // The open file for writing now, after every queued write; null without a log.
  std::FILE* File();

  // Queues `write` to be called with the file after the writes queued before
  // it. Does nothing without a log.
  void Queue(std::function<void(std::FILE*)> write);

 private:
  void WriteQueued(std::unique_lock<std::mutex>& lock);

  std::FILE* file_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void(std::FILE*)>> queue_;
  bool writing_ = false;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace karvel

#include "core/slice/slice_log.h"

#include <new>
#include <system_error>

#include "platform/path.h"

namespace karvel {

SliceLog::SliceLog(const char* name) : file_(OpenFile(name, "wb")) {}

SliceLog::~SliceLog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::unique_lock<std::mutex> lock(mutex_);
  WriteQueued(lock);  // what is left when no thread could be started
  if (file_) std::fclose(file_);
}

std::FILE* SliceLog::File() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
  return file_;
}

void SliceLog::Queue(std::function<void(std::FILE*)> write) {
  if (!file_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(write));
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
    std::function<void(std::FILE*)> write = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    try {
      write(file_);
    } catch (const std::bad_alloc&) {
      // The log is a diagnostic: without storage for its text it stays short.
    }
    lock.lock();
    writing_ = false;
  }
  changed_.notify_all();
}

}  // namespace karvel

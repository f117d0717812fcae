// Threads kept for the life of the process for ParallelFor: starting and
// joining a thread for every piece of parallel work costs about as much as a
// small piece itself, and a slice run hands out several pieces per profile.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace karvel {

class WorkerPool {
 public:
  // Starts up to `threads` threads (fewer when the system refuses more).
  // They serve the pool until the process ends, so a pool is made with new
  // and never destroyed.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool() = delete;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned Threads() const { return threads_; }

  // Runs `work` on the caller and on up to `helpers` of the pool's threads:
  // those that wake before the caller is back from its own call (a thread
  // back from a call watches for the next one for a moment before it sleeps
  // when the calls have been coming close together, so the calls a slice run
  // makes one after another find it awake). It returns
  // once every thread that joined is back; a thread that wakes later leaves
  // the work alone, so a small piece of work never waits for a slow wake-up
  // (`work` is expected to share out what is left to whoever runs it).
  // Returns false at once, running nothing, when the pool is serving another
  // call (a nested or concurrent one) or has fewer than `helpers` threads.
  bool Run(unsigned helpers, const std::function<void()>& work);

 private:
  void Serve();

  unsigned threads_ = 0;
  std::mutex use_;  // held by the one caller the pool serves
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void()>* work_ = nullptr;
  std::atomic<uint64_t> generation_{0};  // one more for every call served; written under mutex_
  std::chrono::steady_clock::time_point finished_;  // when the last call was back; written under mutex_
  std::atomic<bool> closeCalls_{false};             // the last call came soon after the one before it
  unsigned wanted_ = 0;      // helpers that may still join the current call
  unsigned running_ = 0;     // helpers that joined and are not yet back
};

}  // namespace karvel

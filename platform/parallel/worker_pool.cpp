#include "platform/parallel/worker_pool.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace karvel {

namespace {

// How long a thread back from a call watches for the next before it sleeps,
// when the calls come close together: a slice run's calls come a fraction
// of a millisecond apart, and a sleeping thread takes about as long to wake.
// It yields while it watches, so the machine's other work goes first. Where
// the caller works alone between calls for longer (a converter writing its
// output), watching would only burn the time, so the threads sleep at once.
constexpr auto kWatch = std::chrono::microseconds(200);

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) {
    try {
      std::thread(&WorkerPool::Serve, this).detach();
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the pool works with those it has
    }
    ++threads_;
  }
}

bool WorkerPool::Run(unsigned helpers, const std::function<void()>& work) {
  std::unique_lock<std::mutex> owner(use_, std::try_to_lock);
  if (!owner.owns_lock() || helpers > threads_) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    wanted_ = helpers;
    closeCalls_.store(std::chrono::steady_clock::now() - finished_ < kWatch, std::memory_order_relaxed);
    ++generation_;
  }
  wake_.notify_all();
  work();
  std::unique_lock<std::mutex> lock(mutex_);
  wanted_ = 0;  // the work is shared out: helpers not yet awake stay out
  done_.wait(lock, [this] { return running_ == 0; });
  work_ = nullptr;
  finished_ = std::chrono::steady_clock::now();
  return true;
}

void WorkerPool::Serve() {
  uint64_t served = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (generation_.load(std::memory_order_relaxed) == served && closeCalls_.load(std::memory_order_relaxed)) {
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + kWatch;
      while (generation_.load(std::memory_order_acquire) == served && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
      }
      lock.lock();
    }
    wake_.wait(lock, [&] { return generation_ != served; });
    served = generation_;
    if (wanted_ == 0) continue;  // the call's work is already shared out
    --wanted_;
    ++running_;
    const std::function<void()>* work = work_;
    lock.unlock();
    (*work)();
    lock.lock();
    if (--running_ == 0) done_.notify_all();
  }
}

}  // namespace karvel

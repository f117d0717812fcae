#include "platform/parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/parallel/cpu_budget.h"
#include "platform/parallel/worker_pool.h"

namespace karvel {

namespace {

std::atomic<unsigned> reservedCores{0};

}  // namespace

CoreReservation::CoreReservation(unsigned cores) : cores_(cores) { reservedCores += cores_; }

CoreReservation::~CoreReservation() { reservedCores -= cores_; }

unsigned ExtraWorkerCount() { return ProcessThreads() - 1; }

unsigned ParallelThreads() {
  const unsigned cores = ExtraWorkerCount() + 1;
  const unsigned reserved = reservedCores.load();
  return reserved < cores ? cores - reserved : 1;
}

void ParallelFor(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body,
                 unsigned threads) {
  if (count == 0) return;
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t chunks = (count + grain - 1) / grain;
  if (threads == 0) threads = ParallelThreads();
  const auto extra = static_cast<unsigned>(std::min<std::size_t>(threads, chunks) - 1);
  std::atomic<std::size_t> next{0};
  std::mutex failure;
  std::exception_ptr thrown;  // the first exception a body threw
  auto work = [&] {
    try {
      for (std::size_t chunk = next++; chunk < chunks; chunk = next++) {
        const std::size_t begin = chunk * grain;
        body(begin, std::min(count, begin + grain));
      }
    } catch (...) {
      next = chunks;  // hand out no more work
      const std::lock_guard<std::mutex> lock(failure);
      if (!thrown) thrown = std::current_exception();
    }
  };
  auto runAll = [&] {
    if (extra == 0) {
      work();
      return;
    }
    // Kept for the life of the process, as its threads are.
    static WorkerPool* const pool = new WorkerPool(ExtraWorkerCount());
    if (pool->Run(extra, work)) return;
    // The pool serves another call, or more threads were asked for than it
    // has: this call starts threads of its own.
    std::vector<std::thread> workers;
    workers.reserve(extra);
    for (unsigned i = 0; i < extra; ++i) {
      try {
        workers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the others share the work
      }
    }
    work();
    for (std::thread& worker : workers) worker.join();
  };
  runAll();
  if (thrown) std::rethrow_exception(thrown);
}

void RunParallel(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body) {
  ParallelFor(count, grain, body);
}

}  // namespace karvel

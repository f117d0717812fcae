#include "platform/parallel/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/parallel/worker_pool.h"

namespace karvel {
namespace {

// Every item is visited exactly once, however the chunks fall.
std::vector<int> Visits(std::size_t count, std::size_t grain, unsigned threads) {
  std::vector<std::atomic<int>> visits(count);
  ParallelFor(count, grain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) ++visits[i];
  }, threads);
  std::vector<int> result;
  for (const auto& v : visits) result.push_back(v.load());
  return result;
}

TEST(ParallelFor, VisitsEveryItemOnceForAnyGrainAndThreadCount) {
  struct Case {
    std::size_t count, grain;
    unsigned threads;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{1000, 1, 0}, Case{1000, 7, 2}, Case{1000, 4096, 0},
                        Case{999, 10, 5}}) {
    EXPECT_EQ(Visits(c.count, c.grain, c.threads), std::vector<int>(c.count, 1))
        << c.count << " items, grain " << c.grain << ", " << c.threads << " threads";
  }
}

// Threads that ran a call's pieces (each piece waits a little, so that any
// thread the call may use gets one).
std::set<std::thread::id> ThreadsUsed(unsigned threads) {
  std::mutex guard;
  std::set<std::thread::id> used;
  ParallelFor(64, 1, [&](std::size_t, std::size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> lock(guard);
    used.insert(std::this_thread::get_id());
  }, threads);
  return used;
}

// Reserved cores are left out of calls that leave the thread count to
// ParallelFor, down to the caller alone, and come back when released.
TEST(ParallelFor, LeavesReservedCoresFree) {
  const unsigned cores = ExtraWorkerCount() + 1;
  {
    const CoreReservation all(cores);
    EXPECT_EQ(ThreadsUsed(0), std::set<std::thread::id>{std::this_thread::get_id()});
    const CoreReservation more(1);  // beyond every core: still the caller
    EXPECT_EQ(ThreadsUsed(0).size(), 1u);
    if (cores > 1) {
      EXPECT_GT(ThreadsUsed(2).size(), 1u) << "an explicit thread count is kept";
    }
  }
  if (cores > 2) {
    const CoreReservation one(1);
    EXPECT_LE(ThreadsUsed(0).size(), cores - 1);
  }
  if (cores > 1) {
    EXPECT_GT(ThreadsUsed(0).size(), 1u);
  }
}

// A body that runs parallel work of its own, and two callers at once, must
// neither deadlock on the kept threads nor lose items.
TEST(ParallelFor, NestedAndConcurrentCallsFinish) {
  std::atomic<int> inner{0};
  ParallelFor(8, 1, [&](std::size_t, std::size_t) {
    ParallelFor(100, 3, [&](std::size_t begin, std::size_t end) { inner += static_cast<int>(end - begin); });
  }, 2);
  EXPECT_EQ(inner.load(), 800);

  std::atomic<int> total{0};
  auto caller = [&] {
    for (int round = 0; round < 200; ++round)
      ParallelFor(64, 1, [&](std::size_t begin, std::size_t end) { total += static_cast<int>(end - begin); }, 2);
  };
  std::thread other(caller);
  caller();
  other.join();
  EXPECT_EQ(total.load(), 2 * 200 * 64);
}

// A body that throws stops the handing out of chunks; the call returns only
// once every chunk already begun is over, and rethrows the first exception.
// Thread counts cover the caller alone, the kept threads and more threads
// than are kept (started for the call).
TEST(ParallelFor, ForwardsTheFirstExceptionOnceEveryThreadIsBack) {
  for (const unsigned threads : {1u, 2u, ExtraWorkerCount() + 4}) {
    std::atomic<int> running{0}, started{0};
    bool caught = false;
    try {
      ParallelFor(10000, 1, [&](std::size_t begin, std::size_t) {
        ++running;
        ++started;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --running;
        if (begin >= 3) throw std::runtime_error("chunk " + std::to_string(begin));
      }, threads);
    } catch (const std::runtime_error& error) {
      caught = true;
      EXPECT_EQ(running.load(), 0) << threads << " threads: a chunk still runs after the call returned";
      if (threads == 1) {
        EXPECT_STREQ(error.what(), "chunk 3");
      }
    }
    EXPECT_TRUE(caught) << threads << " threads";
    EXPECT_LT(started.load(), 10000 / 2) << threads << " threads: work went on after the exception";
    EXPECT_EQ(Visits(500, 7, threads), std::vector<int>(500, 1)) << "the threads serve later calls";
  }
}

// Every body throwing still gives one exception, the first caught.
TEST(ParallelFor, ManyThrowingBodiesGiveOneException) {
  EXPECT_THROW(ParallelFor(64, 1, [](std::size_t, std::size_t) { throw std::bad_alloc(); }, 4), std::bad_alloc);
}

TEST(WorkerPool, RunsTheWorkOnItsThreadsAndTheCallerAndRefusesMoreThanItHas) {
  static WorkerPool* const pool = new WorkerPool(2);
  ASSERT_EQ(pool->Threads(), 2u);
  // The caller's share lasts until both helpers have joined (or a generous
  // while has passed), so all three run it.
  std::atomic<int> runs{0};
  const std::function<void()> work = [&] {
    ++runs;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (runs.load() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  };
  EXPECT_TRUE(pool->Run(2, work));
  EXPECT_EQ(runs.load(), 3);
  EXPECT_FALSE(pool->Run(3, work));
  EXPECT_EQ(runs.load(), 3);
}

TEST(WorkerPool, HelpersThatWakeAfterTheCallersShareLeaveTheWorkAlone) {
  static WorkerPool* const pool = new WorkerPool(1);
  ASSERT_EQ(pool->Threads(), 1u);
  for (int call = 0; call < 1000; ++call) {
    // A work item that ends before the helper can have woken up: the call
    // may return without it, and the helper must not run it afterwards
    // (it would touch a function that no longer exists).
    auto runs = std::make_unique<std::atomic<int>>(0);
    {
      const std::function<void()> work = [counter = runs.get()] { ++*counter; };
      EXPECT_TRUE(pool->Run(1, work));
    }
    const int seen = runs->load();
    EXPECT_GE(seen, 1);
    EXPECT_LE(seen, 2);
    std::this_thread::yield();
    EXPECT_EQ(runs->load(), seen);
  }
}

}  // namespace
}  // namespace karvel

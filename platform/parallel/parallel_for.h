// Runs independent pieces of work on every core. The calling thread takes
// part, so a machine with one core runs everything in order on it.
#pragma once

#include <cstddef>
#include <functional>

namespace karvel {

// Worker threads used besides the caller (ProcessThreads() - 1).
unsigned ExtraWorkerCount();

// Keeps `cores` hardware threads free of the ParallelFor calls that start
// while it lives, for a thread of the process that would otherwise be
// starved of a core (the slice log's writer, whose disk writes pace a run
// with a log). Reservations add up; at least the caller always works.
class CoreReservation {
 public:
  explicit CoreReservation(unsigned cores);
  ~CoreReservation();
  CoreReservation(const CoreReservation&) = delete;
  CoreReservation& operator=(const CoreReservation&) = delete;

 private:
  unsigned cores_;
};

// Threads a ParallelFor call started now uses when not told: the
// process's threads less those reserved, at least one.
unsigned ParallelThreads();

// Calls body(begin, end) for consecutive chunks of [0, count) of at most
// `grain` items, on up to `threads` threads (0: ParallelThreads()).
// Chunks run in no particular order and may run at the same time. When a
// body throws, no further chunks are started, and once every thread is back
// from the chunks it had begun the first exception thrown is rethrown here.
void ParallelFor(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body,
                 unsigned threads = 0);

// ParallelFor on the threads it uses when not told, in the shape the
// processing chain takes a runner in.
void RunParallel(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body);

}  // namespace karvel

// Test helper: the process's thread count set for a while, restored after.
#pragma once

#include "core/slice/cpu_budget.h"

namespace karvel::test {

class ThreadCount {
 public:
  explicit ThreadCount(unsigned threads) : before_(ProcessThreads()) { SetThreadCount(threads); }
  ~ThreadCount() { SetThreadCount(before_); }
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;

 private:
  unsigned before_;
};

}  // namespace karvel::test

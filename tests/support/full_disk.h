// A folder whose files cannot grow, for tests of writes that fail on a full
// disk: a 1 MB tmpfs mounted on it and filled up when the test process may
// mount one, otherwise a file-size limit on the process (writes past
// kFullDiskLimit bytes fail with EFBIG, as on a full disk) for as long as
// the disk is full.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>

namespace karvel::test {

inline constexpr long kFullDiskLimit = 16;

class FullDisk {
 public:
  // `folder` must exist and be empty; files written before Fill() behave
  // normally (keep them under kFullDiskLimit bytes).
  explicit FullDisk(std::filesystem::path folder);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // From now on no file in the folder can take more than a few bytes, or
  // about `room` bytes when given (a page or more: a small file then still
  // fits, a larger one does not).
  void Fill(long room = 0);
  // "tmpfs" or "file-size limit", for test output.
  std::string How() const { return mounted_ ? "tmpfs" : "file-size limit"; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit oldLimit_{};
  void (*oldHandler_)(int) = nullptr;
};

// How far the peak resident memory of the test process rose, in megabytes,
// between construction and PeakGrowthMb(). A test run alone (as CTest runs
// each) starts near the process's base, so this is the peak its code needed.
class PeakMemory {
 public:
  PeakMemory() : startMb_(PeakMb()) {}
  long PeakGrowthMb() const { return PeakMb() - startMb_; }

 private:
  static long PeakMb();
  long startMb_;
};

}  // namespace karvel::test

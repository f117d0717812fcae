// How many threads the process's parallel work uses: one per CPU the
// process may really run on. That is the smallest of the CPUs of its
// affinity mask (`taskset`, a batch scheduler's binding) and its control
// group's CPU quota (a container's or a job's `cpu.max`), not the CPUs the
// machine has: starting more threads than that only makes them wait for
// each other. A count a user asks for (`--threads N`, or KARVEL_THREADS in
// the environment, which a batch script sets from the CPUs it was given)
// replaces the rule.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace karvel {

// What the rule reads, gathered by ReadCpuLimits.
struct CpuLimits {
  unsigned online = 1;         // CPUs the machine has online
  unsigned affinity = 0;       // CPUs of the affinity mask; 0: not known
  double quota = 0;            // CPUs' worth of time the control group allows; 0: no quota
  unsigned requested = 0;      // a count a user asked for; 0: none
};

// Threads for `limits`: the count asked for, or else the smallest of the
// online CPUs, the mask and the quota rounded down; always at least one.
unsigned ThreadsForLimits(const CpuLimits& limits);

// The CPUs' worth of time in a cgroup v2 `cpu.max` ("QUOTA PERIOD", or
// "max PERIOD" for none); 0 when there is no quota or the text is not one.
double QuotaFromCpuMax(const std::string& text);

// The same for cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us (a
// quota of -1 is none).
double QuotaFromCfs(const std::string& quota, const std::string& period);

// A thread count a user typed: a whole number from 1 to kMaxThreads, or
// nothing.
inline constexpr unsigned kMaxThreads = 1024;
std::optional<unsigned> ParseThreadCount(const std::string& text);

// Where ReadCpuLimits looks; the process's own by default, replaced in tests.
struct CpuSources {
  std::function<unsigned()> online;    // CPUs online
  std::function<unsigned()> affinity;  // CPUs of the affinity mask, 0 when unknown
  std::function<std::optional<std::string>(const std::string& path)> read_file;
  std::function<std::optional<std::string>(const char* name)> environment;
};
CpuSources ProcessCpuSources();

// The limits of the process `sources` describe: the mask, the smallest
// quota of its control group and the groups above it (cgroup v2, or v1's
// cpu controller), and KARVEL_THREADS when it holds a valid count.
CpuLimits ReadCpuLimits(const CpuSources& sources);

// The process's thread count: ThreadsForLimits(ReadCpuLimits(...)) of the
// process, read once, unless SetThreadCount was called before.
unsigned ProcessThreads();

// Sets the process's thread count (a `--threads N` option) for the parallel
// work that starts after it. Called before the first parallel work, it also
// sizes the threads the process keeps for that work.
void SetThreadCount(unsigned threads);

}  // namespace karvel

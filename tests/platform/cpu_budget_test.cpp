#include "platform/parallel/cpu_budget.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace karvel {
namespace {

TEST(CpuBudget, ThreadsAreTheSmallestOfTheLimitsUnlessACountIsAsked) {
  struct Case {
    CpuLimits limits;
    unsigned threads;
  };
  const Case cases[] = {
      {{.online = 15}, 15},                                  // nothing else known: the machine
      {{.online = 15, .affinity = 8}, 8},                    // taskset -c 0-7
      {{.online = 15, .affinity = 20}, 15},                  // a mask naming CPUs that are offline
      {{.online = 15, .quota = 4}, 4},                       // cpu.max of 4 CPUs
      {{.online = 15, .affinity = 8, .quota = 2.5}, 2},      // a part CPU is not a thread
      {{.online = 15, .affinity = 2, .quota = 6}, 2},        // the mask is tighter
      {{.online = 15, .quota = 0.5}, 1},                     // half a CPU: still one thread
      {{.online = 0}, 1},                                    // the machine's count unknown
      {{.online = 15, .affinity = 8, .quota = 2, .requested = 12}, 12},  // asked for: as asked
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThreadsForLimits(c.limits), c.threads)
        << "online " << c.limits.online << ", mask " << c.limits.affinity << ", quota " << c.limits.quota
        << ", asked " << c.limits.requested;
  }
}

TEST(CpuBudget, ReadsQuotasAndCountsStrictly) {
  EXPECT_DOUBLE_EQ(QuotaFromCpuMax("400000 100000\n"), 4);
  EXPECT_DOUBLE_EQ(QuotaFromCpuMax("150000 100000"), 1.5);
  for (const char* none : {"max 100000\n", "", "100000", "abc 100000", "100000 0", "-5 100000"}) {
    EXPECT_EQ(QuotaFromCpuMax(none), 0) << '"' << none << '"';
  }
  EXPECT_DOUBLE_EQ(QuotaFromCfs("200000\n", "100000\n"), 2);
  EXPECT_EQ(QuotaFromCfs("-1\n", "100000\n"), 0);

  EXPECT_EQ(ParseThreadCount("8"), 8u);
  EXPECT_EQ(ParseThreadCount(" 3\n"), 3u);
  EXPECT_EQ(ParseThreadCount("1024"), 1024u);
  for (const char* refused : {"", "0", "-2", "2.5", "8x", "1025", "99999999999999999999"}) {
    EXPECT_FALSE(ParseThreadCount(refused).has_value()) << '"' << refused << '"';
  }
}

// A process on `online` CPUs with `mask` of them, the files of `files` and
// the environment of `env`.
CpuSources FakeSources(unsigned online, unsigned mask, std::map<std::string, std::string> files,
                       std::map<std::string, std::string> env = {}) {
  CpuSources sources;
  sources.online = [=] { return online; };
  sources.affinity = [=] { return mask; };
  sources.read_file = [files](const std::string& path) -> std::optional<std::string> {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
  sources.environment = [env](const char* name) -> std::optional<std::string> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  };
  return sources;
}

TEST(CpuBudget, ReadsTheMaskTheTightestQuotaUpTheGroupsAndTheEnvironment) {
  // cgroup v2: the job's group allows 6 CPUs, the slice above it 3.
  const std::map<std::string, std::string> v2 = {
      {"/proc/self/cgroup", "0::/batch.slice/job.scope\n"},
      {"/sys/fs/cgroup/batch.slice/job.scope/cpu.max", "600000 100000\n"},
      {"/sys/fs/cgroup/batch.slice/cpu.max", "300000 100000\n"},
  };
  CpuLimits limits = ReadCpuLimits(FakeSources(15, 8, v2));
  EXPECT_EQ(limits.online, 15u);
  EXPECT_EQ(limits.affinity, 8u);
  EXPECT_DOUBLE_EQ(limits.quota, 3);
  EXPECT_EQ(ThreadsForLimits(limits), 3u);

  // cgroup v1's cpu controller, with "max" on v2 beside it (a hybrid system).
  const std::map<std::string, std::string> v1 = {
      {"/proc/self/cgroup", "4:memory:/docker/abc\n3:cpu,cpuacct:/docker/abc\n0::/\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "200000\n"},
      {"/sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n"},
      {"/sys/fs/cgroup/cpu.max", "max 100000\n"},
  };
  EXPECT_EQ(ThreadsForLimits(ReadCpuLimits(FakeSources(15, 15, v1))), 2u);

  // No control group files, mask unknown: the machine.
  EXPECT_EQ(ThreadsForLimits(ReadCpuLimits(FakeSources(15, 0, {}))), 15u);

  // KARVEL_THREADS replaces the rule when it is a count, and is ignored otherwise.
  EXPECT_EQ(ThreadsForLimits(ReadCpuLimits(FakeSources(15, 8, v2, {{"KARVEL_THREADS", "5"}}))), 5u);
  EXPECT_EQ(ThreadsForLimits(ReadCpuLimits(FakeSources(15, 8, v2, {{"KARVEL_THREADS", "lots"}}))), 3u);
}

}  // namespace
}  // namespace karvel

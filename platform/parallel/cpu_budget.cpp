#include "platform/parallel/cpu_budget.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace karvel {

namespace {

// A whole number over the whole of `text` (surrounding blanks allowed).
std::optional<long long> WholeNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  long long value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

double Quota(std::optional<long long> quota, std::optional<long long> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return 0;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

// The smaller of two quotas, 0 meaning none.
double Tighter(double a, double b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

// `group` ("/a/b") and every group above it, deepest first ("/a/b", "/a", "").
std::vector<std::string> GroupAndParents(std::string group) {
  while (group.size() > 1 && group.back() == '/') group.pop_back();
  if (group == "/") group.clear();
  std::vector<std::string> groups;
  for (;;) {
    groups.push_back(group);
    const std::size_t slash = group.rfind('/');
    if (group.empty() || slash == std::string::npos) break;
    group.resize(slash);
  }
  return groups;
}

// The tightest quota over `group` and the groups above it under `mount`.
double GroupQuota(const CpuSources& sources, const std::string& mount, const std::string& group, bool v2) {
  double quota = 0;
  for (const std::string& level : GroupAndParents(group)) {
    const std::string dir = mount + level + "/";
    if (v2) {
      if (const auto text = sources.read_file(dir + "cpu.max")) quota = Tighter(quota, QuotaFromCpuMax(*text));
    } else {
      const auto cfsQuota = sources.read_file(dir + "cpu.cfs_quota_us");
      const auto cfsPeriod = sources.read_file(dir + "cpu.cfs_period_us");
      if (cfsQuota && cfsPeriod) quota = Tighter(quota, QuotaFromCfs(*cfsQuota, *cfsPeriod));
    }
  }
  return quota;
}

// Whether a v1 hierarchy's controller list ("cpu,cpuacct") names the cpu controller.
bool NamesCpuController(const std::string& controllers) {
  std::istringstream list(controllers);
  for (std::string name; std::getline(list, name, ',');) {
    if (name == "cpu") return true;
  }
  return false;
}

// The quota of the process's control group, from /proc/self/cgroup: lines
// "ID:CONTROLLERS:PATH", "0::PATH" for cgroup v2.
double CgroupQuota(const CpuSources& sources) {
  const auto groups = sources.read_file("/proc/self/cgroup");
  if (!groups) return 0;
  double quota = 0;
  std::istringstream lines(*groups);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      quota = Tighter(quota, GroupQuota(sources, "/sys/fs/cgroup", path, true));
    } else if (NamesCpuController(controllers)) {
      // The hierarchy is mounted under its controllers' names; inside a
      // container the path may be the host's, so the mount's own root counts too.
      const std::string mount = "/sys/fs/cgroup/" + controllers;
      quota = Tighter(quota, Tighter(GroupQuota(sources, mount, path, false), GroupQuota(sources, mount, "", false)));
    }
  }
  return quota;
}

std::atomic<unsigned> chosenThreads{0};  // 0: not yet read or set

}  // namespace

unsigned ThreadsForLimits(const CpuLimits& limits) {
  if (limits.requested > 0) return limits.requested;
  unsigned threads = std::max(limits.online, 1u);
  if (limits.affinity > 0) threads = std::min(threads, limits.affinity);
  if (limits.quota > 0) {
    // Rounded down: a thread more than the quota pays for would be paused
    // by the scheduler at the end of every period, holding up the others.
    const double whole = std::floor(limits.quota);
    if (whole < threads) threads = static_cast<unsigned>(std::max(whole, 1.0));
  }
  return std::max(threads, 1u);
}

double QuotaFromCpuMax(const std::string& text) {
  std::istringstream fields(text);
  std::string quota, period;
  if (!(fields >> quota >> period) || quota == "max") return 0;
  return Quota(WholeNumber(quota), WholeNumber(period));
}

double QuotaFromCfs(const std::string& quota, const std::string& period) {
  return Quota(WholeNumber(quota), WholeNumber(period));
}

std::optional<unsigned> ParseThreadCount(const std::string& text) {
  const auto value = WholeNumber(text);
  if (!value || *value < 1 || *value > kMaxThreads) return std::nullopt;
  return static_cast<unsigned>(*value);
}

CpuSources ProcessCpuSources() {
  CpuSources sources;
  sources.online = [] { return std::thread::hardware_concurrency(); };
  sources.affinity = []() -> unsigned {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 0;
    return static_cast<unsigned>(CPU_COUNT(&mask));
  };
  sources.read_file = [](const std::string& path) -> std::optional<std::string> {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  sources.environment = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
  return sources;
}

CpuLimits ReadCpuLimits(const CpuSources& sources) {
  CpuLimits limits;
  limits.online = sources.online();
  limits.affinity = sources.affinity();
  limits.quota = CgroupQuota(sources);
  if (const auto text = sources.environment("KARVEL_THREADS")) limits.requested = ParseThreadCount(*text).value_or(0);
  return limits;
}

unsigned ProcessThreads() {
  unsigned threads = chosenThreads.load();
  if (threads == 0) {
    threads = ThreadsForLimits(ReadCpuLimits(ProcessCpuSources()));
    unsigned unset = 0;
    if (!chosenThreads.compare_exchange_strong(unset, threads)) threads = unset;
  }
  return threads;
}

void SetThreadCount(unsigned threads) { chosenThreads = std::clamp(threads, 1u, kMaxThreads); }

}  // namespace karvel

// Benchmark of processing before slicing (run by hand, see README
// "Benchmark"):
//   processing_bench [--dir DIR] [--passes N] [--chain "STEP STEP ..."] [--keep]
// Writes slice_bench's survey and generates its volume without processing
// and with the chain (by default "dewow:window=5 bandpass:low=100,high=800
// envelope"), alternating the two for --passes rounds (3), and prints the
// median times of both, on the clock and on the processors, and their ratio.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/synthetic_survey.h"
#include "core/slice/generate_slices.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Times {
  std::vector<double> seconds, cpu;
};

// One volume generation of `job`; false when it failed.
bool Generate(const karvel::SliceJob& job, Times& times) {
  karvel::bench::ConsoleUi ui("processing_bench");
  karvel::SliceRun run{.job = job};
  const auto start = Clock::now();
  const double cpuStart = CpuSeconds();
  const karvel::GenerateSlicesStatus status = karvel::GenerateSlices(run, ui);
  times.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  times.cpu.push_back(CpuSeconds() - cpuStart);
  if (status != karvel::GenerateSlicesStatus::kDone) std::fprintf(stderr, "GenerateSlices returned %d\n", static_cast<int>(status));
  return status == karvel::GenerateSlicesStatus::kDone;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, chain = "dewow:window=5 bandpass:low=100,high=800 envelope";
  int passes = 3;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (arg == "--passes" && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--chain" && i + 1 < argc) chain = argv[++i];
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: processing_bench [--dir DIR] [--passes N] [--chain \"STEP STEP ...\"] [--keep]\n");
      return 2;
    }
  }
  karvel::bench::BenchSurvey bench;
  if (const std::string written = karvel::bench::WriteBenchSurvey(dir, karvel::bench::BaseBenchDesign(), bench);
      !written.empty()) {
    std::fprintf(stderr, "%s\n", written.c_str());
    return 1;
  }
  karvel::SliceJob processed = bench.job;
  processed.processing = chain;
  Times plain, withChain;
  bool ok = true;
  // Alternating, so both see the same state of a shared machine.
  for (int pass = 0; pass < passes && ok; ++pass) ok = Generate(bench.job, plain) && Generate(processed, withChain);
  if (ok) {
    std::printf("survey: %d profiles of %d samples, volume %d x %d x %d cells; %d passes\n", bench.design.profiles,
                bench.design.samples, bench.job.X_columns, bench.job.Y_rows, bench.job.Z_layers, passes);
    std::printf("without processing: %8.3f s (processors %8.3f s)\n", Median(plain.seconds), Median(plain.cpu));
    std::printf("with %s: %8.3f s (processors %8.3f s)\n", chain.c_str(), Median(withChain.seconds),
                Median(withChain.cpu));
    std::printf("ratio (target at most 2): %.2f on the clock, %.2f on the processors\n",
                Median(withChain.seconds) / Median(plain.seconds), Median(withChain.cpu) / Median(plain.cpu));
  }
  if (!keep) fs::remove_all(bench.dir);
  return ok ? 0 : 1;
}

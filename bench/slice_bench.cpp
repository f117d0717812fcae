// Benchmark of the slice engine (run by hand, see README "Benchmark"):
//   slice_bench [--dir DIR] [--reference-files N] [--threads N] [--sweep-factor F] [--keep]
// (--reference-files N runs the plain loop on the first N files only and
// scales its time, for slower machines; by default it runs on all of them.)
//
// Writes a synthetic survey of 40 profiles of about 4000 traces of 512
// 16-bit samples, and slices it into a volume of 400 x 200 x 40 cells with
// the box sizes the slice form starts with. Prints:
//   - a plain read-and-sum pass over the same trace bytes (MB/s);
//   - the engine's volume generation, with the diagnostic log, with its
//     summary (a line per file) and without it;
//   - the machine's limits: the trace bytes read by N threads (pread, summed
//     with vector instructions) and summed from memory, and the engine's
//     times as ratios to them; then the engine on 1, 2, 4, 8 .. N threads
//     (N: --threads, or the CPUs the process may use) on a survey of F times
//     the profiles over the same area (--sweep-factor, 1 by default), and
//     that survey with the summary log against none;
//   (the best of several passes each, since the machine may be shared)
//   - the plain loop over every box and trace (the tests' oracle) against the
//     engine on the same job, and their ratio; the two must leave
//     bit-identical cell sums.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/synthetic_survey.h"
#include "platform/parallel/cpu_budget.h"
#include "core/slice/generate_slices.h"
#include "platform/parallel/parallel_for.h"
#include "core/slice/job/slice_parameters.h"
#include "core/slice/stacking/stacking.h"
#include "core/slice_oracle/reference_stacking.h"
#include "platform/path.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using karvel::bench::ConsoleUi;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor seconds of the whole process (every thread), which a shared
// machine disturbs far less than the time on the clock.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reads every data file and sums its samples: the machine's plain pass over
// the trace bytes. Returns the seconds taken; `bytes` gets the trace bytes.
double ReadAndSum(const karvel::SliceJob& job, double& bytes, uint64_t& checksum, double& cpu) {
  std::vector<unsigned char> buffer(1 << 20);
  bytes = 0;
  checksum = 0;
  const auto start = Clock::now();
  const double cpuStart = CpuSeconds();
  for (const std::string& name : job.data_infilenames) {
    std::FILE* file = karvel::OpenFile(name, "rb");
    if (!file) continue;
    std::fseek(file, 1024, SEEK_SET);  // past the DZT header
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
      uint64_t sum = 0;
      for (std::size_t i = 0; i + 1 < got; i += 2) sum += static_cast<uint64_t>(buffer[i] | buffer[i + 1] << 8);
      checksum += sum;
      bytes += static_cast<double>(got);
    }
    std::fclose(file);
  }
  cpu = CpuSeconds() - cpuStart;
  return Seconds(start);
}

// Sums 16-bit samples; the additions run in 32-bit lanes over blocks short
// enough not to overflow them, which the compiler turns into vector adds.
uint64_t SumSamples(const uint16_t* samples, std::size_t count) {
  constexpr std::size_t kBlock = 1 << 15;  // 65535 x 2^15 < 2^32
  uint64_t total = 0;
  for (std::size_t start = 0; start < count; start += kBlock) {
    const std::size_t end = std::min(count, start + kBlock);
    uint32_t sum = 0;
    for (std::size_t i = start; i < end; ++i) sum += samples[i];
    total += sum;
  }
  return total;
}

// The machine's read limit for the job's trace bytes: every file read in
// pieces of a few megabytes by `threads` threads with pread, each piece
// summed as it arrives. Returns the seconds taken.
double ReadLimit(const karvel::SliceJob& job, unsigned threads, uint64_t& checksum) {
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  struct Piece {
    int fd;
    off_t offset;
    std::size_t bytes;
  };
  std::vector<int> fds;
  std::vector<Piece> pieces;
  for (const std::string& name : job.data_infilenames) {
    const int fd = ::open(karvel::ResolvePath(name).c_str(), O_RDONLY);
    if (fd < 0) continue;
    fds.push_back(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) continue;
    for (off_t offset = 1024; offset < info.st_size; offset += static_cast<off_t>(kPiece)) {
      pieces.push_back({fd, offset, std::min<std::size_t>(kPiece, static_cast<std::size_t>(info.st_size - offset))});
    }
  }
  std::atomic<uint64_t> total{0};
  const auto start = Clock::now();
  karvel::ParallelFor(pieces.size(), 1, [&](std::size_t begin, std::size_t end) {
    thread_local std::vector<uint16_t> buffer(kPiece / 2);
    for (std::size_t p = begin; p < end; ++p) {
      const ssize_t got = ::pread(pieces[p].fd, buffer.data(), pieces[p].bytes, pieces[p].offset);
      if (got > 0) total += SumSamples(buffer.data(), static_cast<std::size_t>(got) / 2);
    }
  }, threads);
  const double seconds = Seconds(start);
  for (const int fd : fds) ::close(fd);
  checksum = total;
  return seconds;
}

// The machine's memory bandwidth: `samples` already in memory summed by
// `threads` threads. Returns the seconds taken.
double MemorySum(const std::vector<uint16_t>& samples, unsigned threads, uint64_t& checksum) {
  constexpr std::size_t kPiece = std::size_t{1} << 21;
  std::atomic<uint64_t> total{0};
  const auto start = Clock::now();
  karvel::ParallelFor(samples.size(), kPiece, [&](std::size_t begin, std::size_t end) {
    total += SumSamples(samples.data() + begin, end - begin);
  }, threads);
  const double seconds = Seconds(start);
  checksum = total;
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct EngineRun {
  double seconds = 0;
  double cpu = 0;  // processor seconds of the best run
  karvel::LargeVector<karvel::CellInfo> cells;
  int64_t touched = 0;  // cells that received samples
};

// `passes` runs of GenerateSlices; the medians of their times (the machine
// is shared, so a single run can be slowed by others).
EngineRun Generate(const karvel::SliceJob& submitted, const karvel::StackFileFn& stacker, int passes = 1,
                   karvel::SliceLogDetail log = karvel::SliceLogDetail::kFull) {
  EngineRun run;
  std::vector<double> seconds, cpu;
  for (int pass = 0; pass < passes; ++pass) {
    karvel::LargeVector<karvel::CellInfo>().swap(run.cells);  // one run's storage at a time, for the peak memory
    ConsoleUi ui("slice_bench");
    karvel::SliceRun slicing{.job = submitted, .log_detail = log};
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    const karvel::GenerateSlicesStatus status = karvel::GenerateSlices(slicing, ui, stacker);
    seconds.push_back(Seconds(start));
    cpu.push_back(CpuSeconds() - cpuStart);
    if (status != karvel::GenerateSlicesStatus::kDone) std::fprintf(stderr, "GenerateSlices returned %d\n", static_cast<int>(status));
    run.touched = static_cast<int64_t>(slicing.cell_info.size()) - slicing.results.num_empty_cells;
    run.cells = std::move(slicing.cell_info);
  }
  run.seconds = Median(seconds);
  run.cpu = Median(cpu);
  return run;
}

// Writes `bytes` bytes to `path` (replacing it) in large sequential writes:
// what the disk takes at best. Returns the seconds taken.
double SequentialWrite(const fs::path& path, double bytes) {
  std::vector<char> block(std::size_t{8} << 20, 'x');
  const auto start = Clock::now();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  for (double left = bytes; left > 0; left -= static_cast<double>(block.size())) {
    std::fwrite(block.data(), 1, static_cast<std::size_t>(std::min(left, static_cast<double>(block.size()))), file);
  }
  std::fclose(file);
  return Seconds(start);
}

// Peak resident memory (MB) since the last ResetPeak, from /proc/self/status.
long PeakMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes < 0 ? -1 : kilobytes / 1024;
}

// Starts a new peak from the present resident memory.
void ResetPeak() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

bool SameBits(const karvel::LargeVector<karvel::CellInfo>& a, const karvel::LargeVector<karvel::CellInfo>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(karvel::CellInfo)) == 0;
}

// One row of the scaling table: the job on `survey`'s files with `settings`.
struct ScalingRow {
  const char* name;
  int traceFactor;  // profiles per base profile, over the same area
  int gridFactor;   // columns and rows per base column and row
};

// Times the engine (without the log) as the traces and the grid grow over
// the same area, per trace and per cell that received samples: linear growth
// keeps both figures flat.
bool Scaling(const karvel::bench::BenchSurvey& base, int passes) {
  const ScalingRow rows[] = {{"base", 1, 1},      {"traces 2x", 2, 1}, {"traces 4x", 4, 1},
                             {"grid 2x per axis", 1, 2}, {"grid 4x per axis", 1, 4}};
  std::printf("\nscaling (engine without the log; medians of %d runs):\n", passes);
  std::printf("  %-18s %9s %12s %9s %9s %11s %14s %9s %9s %9s\n", "job", "traces", "cells hit", "seconds", "vs base",
              "ns/trace", "ns/cell hit", "cpu s", "vs base", "peak MB");
  const karvel::SliceSettings& baseSettings = base.settings;
  double baseSeconds = 0, baseCpu = 0;
  for (const ScalingRow& row : rows) {
    karvel::SurveyDesign design = base.design;
    karvel::SurveyParameters survey = base.survey;
    karvel::SliceSettings settings = baseSettings;
    if (row.traceFactor > 1) {
      const std::string written = karvel::bench::WriteDenserSurvey(base, row.traceFactor, design, survey, settings);
      if (!written.empty()) {
        std::fprintf(stderr, "%s\n", written.c_str());
        return false;
      }
    }
    // Finer cells, the same boxes.
    settings.X_columns = baseSettings.X_columns * row.gridFactor;
    settings.Y_rows = baseSettings.Y_rows * row.gridFactor;
    ConsoleUi ui("slice_bench");
    karvel::SliceJob job;
    if (karvel::GetParameters(settings, survey, job, ui) != karvel::GetParametersStatus::kSubmitted) return false;
    ResetPeak();
    const EngineRun run = Generate(job, karvel::StackFileFn{}, passes);
    const long peak = PeakMegabytes();
    double traces = 0;  // from the file sizes: a 1024-byte header, then 16-bit scans
    for (const std::string& name : job.data_infilenames) {
      traces += static_cast<double>(fs::file_size(karvel::ResolvePath(name)) - 1024) / (2.0 * design.samples);
    }
    if (baseSeconds == 0) baseSeconds = run.seconds, baseCpu = run.cpu;
    std::printf("  %-18s %9.0f %12lld %9.3f %8.2fx %11.1f %14.2f %9.3f %8.2fx %9ld\n", row.name, traces,
                static_cast<long long>(run.touched), run.seconds, run.seconds / baseSeconds, run.seconds / traces * 1e9,
                run.seconds / static_cast<double>(std::max<int64_t>(run.touched, 1)) * 1e9, run.cpu, run.cpu / baseCpu,
                peak);
  }
  std::printf("  peak MB: the process's peak resident memory during the row's runs (the benchmark holds a few\n"
              "  base-sized cell arrays of its own besides)\n");
  return true;
}

// The machine's limits beside the engine: the read limit and the memory
// sum with the engine's threads, then the engine's speed-up from one thread
// up to them on the sweep's survey. Runs without the log.
bool MachineLimits(const karvel::bench::BenchSurvey& base, int sweepFactor, int passes, double quietSeconds,
                   double logSeconds) {
  const unsigned threads = karvel::ProcessThreads();
  uint64_t checksum = 0;
  std::vector<double> reads, sums;
  for (int pass = 0; pass < std::max(passes, 3); ++pass) reads.push_back(ReadLimit(base.job, threads, checksum));
  const double readLimit = Median(reads);
  double bytes = 0;
  for (const std::string& name : base.job.data_infilenames) {
    bytes += static_cast<double>(fs::file_size(karvel::ResolvePath(name)) - 1024);
  }
  std::vector<uint16_t> samples(static_cast<std::size_t>(bytes / 2), 1);
  for (int pass = 0; pass < std::max(passes, 3); ++pass) sums.push_back(MemorySum(samples, threads, checksum));
  const double memorySum = Median(sums);
  std::vector<uint16_t>().swap(samples);
  std::printf("read limit (%u threads, pread + vector sum): %8.3f s  %8.1f MB/s\n", threads, readLimit,
              bytes / 1e6 / readLimit);
  std::printf("memory sum (%u threads):                    %8.3f s  %8.1f MB/s\n", threads, memorySum,
              bytes / 1e6 / memorySum);
  std::printf("engine without log: %.2fx the read limit, %.2fx the memory sum; with log: %.2fx, %.2fx\n",
              quietSeconds / readLimit, quietSeconds / memorySum, logSeconds / readLimit, logSeconds / memorySum);

  karvel::SliceJob job = base.job;
  double sweepBytes = bytes;
  if (sweepFactor > 1) {
    karvel::SurveyDesign design;
    karvel::SurveyParameters survey;
    karvel::SliceSettings settings;
    const std::string written = karvel::bench::WriteDenserSurvey(base, sweepFactor, design, survey, settings);
    ConsoleUi ui("slice_bench");
    if (!written.empty() || karvel::GetParameters(settings, survey, job, ui) != karvel::GetParametersStatus::kSubmitted) {
      std::fprintf(stderr, "%s\n", written.c_str());
      return false;
    }
    sweepBytes = 0;
    for (const std::string& name : job.data_infilenames) {
      sweepBytes += static_cast<double>(fs::file_size(karvel::ResolvePath(name)) - 1024);
    }
  }
  std::printf("\nthreads (survey of %.1f MB, %d profiles; medians of %d runs):\n", sweepBytes / 1e6, job.num_files,
              passes);
  std::vector<unsigned> counts;
  for (unsigned n = 1; n < threads; n *= 2) counts.push_back(n);
  counts.push_back(threads);
  double one = 0, all = 0;
  for (const unsigned n : counts) {
    karvel::SetThreadCount(n);
    const EngineRun run = Generate(job, karvel::StackFileFn{}, passes);
    if (n == 1) one = run.seconds;
    all = run.seconds;
    std::printf("threads %u: engine %.3f s, %.2fx one thread\n", n, run.seconds, one / run.seconds);
  }
  karvel::SetThreadCount(threads);
  reads.clear();
  for (int pass = 0; pass < std::max(passes, 3); ++pass) reads.push_back(ReadLimit(job, threads, checksum));
  std::printf("engine %.2fx the read limit\n", all / Median(reads));

  // The summary log on the sweep's survey (--sweep-factor 50 makes about
  // 2,000 lines): a line per file, so its cost stays flat as lines are added.
  const fs::path output = base.drives / "c" / "GPR_OUTPUT";
  fs::rename(fs::path(output) += ".off", output);
  const EngineRun summary = Generate(job, karvel::StackFileFn{}, passes, karvel::SliceLogDetail::kSummary);
  const EngineRun none = Generate(job, karvel::StackFileFn{}, passes, karvel::SliceLogDetail::kNone);
  fs::rename(output, fs::path(output) += ".off");
  std::printf("summary log on %d profiles: %.3f s, %.2fx without the log (%.3f s; target <= 1.2x)\n", job.num_files,
              summary.seconds, summary.seconds / none.seconds, none.seconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  int referenceFiles = 0;  // all
  int passes = 3;
  int sweepFactor = 1;  // the thread sweep's survey: F times the base survey's profiles
  bool keep = false, scaling = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (arg == "--reference-files" && i + 1 < argc) referenceFiles = std::atoi(argv[++i]);
    else if (arg == "--no-reference") referenceFiles = -1;
    else if (arg == "--passes" && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--no-scaling") scaling = false;
    else if (arg == "--threads" && i + 1 < argc && karvel::ParseThreadCount(argv[i + 1])) {
      karvel::SetThreadCount(*karvel::ParseThreadCount(argv[++i]));
    } else if (arg == "--sweep-factor" && i + 1 < argc) sweepFactor = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr,
                   "usage: slice_bench [--dir DIR] [--reference-files N | --no-reference] [--passes N] "
                   "[--no-scaling] [--threads N] [--sweep-factor F] [--keep]\n");
      return 2;
    }
  }
  auto start = Clock::now();
  karvel::bench::BenchSurvey bench;
  const std::string written = karvel::bench::WriteBenchSurvey(dir, karvel::bench::BaseBenchDesign(), bench);
  if (!written.empty()) {
    std::fprintf(stderr, "%s\n", written.c_str());
    return 1;
  }
  dir = bench.dir.string();
  const fs::path& drives = bench.drives;
  const karvel::SurveyDesign& design = bench.design;
  const karvel::SliceJob& job = bench.job;
  std::printf("survey: %d profiles written to %s in %.1f s\n", design.profiles, (drives / "c" / "BENCH").c_str(),
              Seconds(start));
  std::printf("volume: %d x %d x %d cells, boxes %.3g x %.3g m x %.3g ns (cells %.3g x %.3g m x %.3g ns)\n",
              job.X_columns, job.Y_rows, job.Z_layers, job.box_Xsize, job.box_Ysize, job.box_Zsize, job.cell_Xsize,
              job.cell_Ysize, job.cell_Zsize);
  std::printf("threads: %u\n", karvel::ExtraWorkerCount() + 1);

  std::vector<double> readWall, readCpu;
  double bytes = 0;
  uint64_t checksum = 0;
  for (int pass = 0; pass < std::max(passes, 3); ++pass) {
    double cpu = 0;
    readWall.push_back(ReadAndSum(job, bytes, checksum, cpu));
    readCpu.push_back(cpu);
  }
  const double best = Median(readWall), bestCpu = Median(readCpu);
  const double megabytes = bytes / 1e6;
  std::printf("trace data: %.1f MB (%.0f traces); medians of %d passes, processor time (all threads) in brackets\n",
              megabytes, bytes / (2.0 * design.samples), passes);
  std::printf("read-and-sum pass:      %8.3f s  %8.1f MB/s  [%.3f s]  (checksum %llu)\n", best, megabytes / best,
              bestCpu, static_cast<unsigned long long>(checksum));

  const karvel::StackFileFn engine;  // empty: the engine's own stacker
  const karvel::StackFileFn reference = karvel::ReferenceStackFile;

  // Each run with the log is followed by the log's bytes written in one go
  // over a file of that size, so both meet the same disk and page cache.
  const fs::path logPath = drives / "c" / "GPR_OUTPUT" / "output.txt";
  EngineRun fast;
  std::vector<double> fastWall, fastCpu, writes;
  double logBytes = 0;
  for (int pass = 0; pass < passes; ++pass) {
    fast = Generate(job, engine, 1);
    fastWall.push_back(fast.seconds);
    fastCpu.push_back(fast.cpu);
    logBytes = static_cast<double>(fs::file_size(logPath));
    writes.push_back(SequentialWrite(drives / "c" / "GPR_OUTPUT" / "plain", logBytes));
  }
  fast.seconds = Median(fastWall);
  fast.cpu = Median(fastCpu);
  const double plainWrite = Median(writes);
  fs::remove(drives / "c" / "GPR_OUTPUT" / "plain");
  std::printf("engine, with log:       %8.3f s  %8.1f MB/s  [%.3f s]  (%.2fx the read-and-sum time, %.2fx its processor time; log %.0f MB)\n",
              fast.seconds, megabytes / fast.seconds, fast.cpu, fast.seconds / best, fast.cpu / bestCpu, logBytes / 1e6);
  std::printf("  the log's bytes in one sequential write: %.3f s (engine with log %.2fx that)\n", plainWrite,
              fast.seconds / plainWrite);
  const EngineRun summary = Generate(job, engine, passes, karvel::SliceLogDetail::kSummary);
  fs::rename(drives / "c" / "GPR_OUTPUT", drives / "c" / "GPR_OUTPUT.off");
  const EngineRun quiet = Generate(job, engine, passes);
  std::printf("engine, without log:    %8.3f s  %8.1f MB/s  [%.3f s]  (%.2fx the read-and-sum time, %.2fx its processor time)\n",
              quiet.seconds, megabytes / quiet.seconds, quiet.cpu, quiet.seconds / best, quiet.cpu / bestCpu);
  std::printf("engine, summary log:    %8.3f s  (%.2fx without the log; target <= 1.2x)\n", summary.seconds,
              summary.seconds / quiet.seconds);
  const bool sameQuiet = SameBits(fast.cells, quiet.cells) && SameBits(summary.cells, quiet.cells);
  if (!MachineLimits(bench, sweepFactor, passes, quiet.seconds, fast.seconds)) return 1;
  if (scaling && !Scaling(bench, passes)) return 1;
  fs::rename(drives / "c" / "GPR_OUTPUT.off", drives / "c" / "GPR_OUTPUT");

  bool same = sameQuiet;
  if (referenceFiles >= 0) {
    // The plain loop costs boxes x traces per file. On a subset of the files
    // the engine runs on the same subset, and the times are scaled up.
    if (referenceFiles == 0 || referenceFiles > job.num_files) referenceFiles = job.num_files;
    const bool whole = referenceFiles == job.num_files;
    karvel::SliceJob subset = job;
    subset.num_files = referenceFiles;
    subset.data_infilenames.resize(static_cast<std::size_t>(referenceFiles));
    const EngineRun plain = Generate(subset, reference);
    const EngineRun fastSubset = whole ? EngineRun{} : Generate(subset, engine, passes);
    const EngineRun& compared = whole ? fast : fastSubset;
    same = same && SameBits(compared.cells, plain.cells);
    if (whole) {
      std::printf("plain loop, same job:   %8.3f s  (engine %.1fx faster; cell sums %s)\n", plain.seconds,
                  plain.seconds / fast.seconds, same ? "bit-identical" : "DIFFER");
    } else {
      const double scale = static_cast<double>(job.num_files) / referenceFiles;
      std::printf("plain loop, first %d of %d files: %.3f s, engine %.3f s: %.1fx (cell sums %s)\n", referenceFiles,
                  job.num_files, plain.seconds, fastSubset.seconds, plain.seconds / fastSubset.seconds,
                  same ? "bit-identical" : "DIFFER");
      std::printf("  scaled x%.1f to the whole survey: plain loop %.1f s estimated, engine %.3f s measured: %.1fx\n",
                  scale, plain.seconds * scale, fast.seconds, plain.seconds * scale / fast.seconds);
    }
  } else {
    std::printf("with and without log: cell sums %s\n", same ? "bit-identical" : "DIFFER");
  }
  std::printf("targets: >= 20x the plain loop; <= 1.5x the read-and-sum time without the log, <= 3x with it "
              "(or <= 1.2x the log's bytes written in one go)\n");

  if (!keep) fs::remove_all(dir);
  else std::printf("kept %s\n", dir.c_str());
  return same ? 0 : 1;
}

// The exports of a slice set (run by hand, see README "Benchmark"):
//   export_bench [--passes N] [--cli PATH] [--keep]
//
// Slices the benchmarks' survey (400 x 200 x 40 cells, bench/synthetic_survey.h)
// and exports the set as one GeoTIFF volume and as PNG pictures (each cell
// drawn as kPictureCellPixels x kPictureCellPixels pixels), into folders of
// their own, and draws its figures with `karvel-cli draw` (PATH, by default
// the one built beside the bench). Prints the median time of each over N
// passes (default 5), the pictures' time as a ratio to the volume's and the
// drawing's as a ratio to the slice run's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/synthetic_survey.h"
#include "core/export/slice_export.h"
#include "platform/parallel/cpu_budget.h"
#include "core/slice/slice_run.h"
#include "core/viewer/slice_set.h"
#include "platform/path.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The median seconds of `passes` exports of `set` as `format` into `out`.
double TimeExport(const karvel::SliceSet& set, karvel::ExportFormat format, const fs::path& out, int passes,
                  std::size_t& files) {
  std::vector<double> seconds;
  for (int pass = 0; pass < passes; ++pass) {
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<std::string> written;
    const auto start = Clock::now();
    const std::string failure = karvel::ExportSliceSet(set, format, karvel::Placement{}, out.string(), written);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (!failure.empty()) {
      std::fprintf(stderr, "export failed: %s\n", failure.c_str());
      return -1;
    }
    files = written.size();
  }
  return Median(seconds);
}

// The median seconds of `passes` runs of `karvel-cli draw` on the set of
// `inf` into `out`, or -1 when one fails; `peakMb` gets the largest peak
// resident memory of the runs.
double TimeDraw(const std::string& cli, const fs::path& inf, const fs::path& out, int passes, long& peakMb) {
  const std::string command = "'" + cli + "' draw '" + out.string() + "' '" + inf.string() + "' > /dev/null";
  std::vector<double> seconds;
  for (int pass = 0; pass < passes; ++pass) {
    fs::remove_all(out);
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "failed: %s\n", command.c_str());
      return -1;
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  peakMb = children.ru_maxrss / 1024;
  return Median(seconds);
}

}  // namespace

int main(int argc, char** argv) {
  int passes = 5;
  bool keep = false;
  std::string cli = (fs::path(argv[0]).parent_path() / ".." / "tools" / "karvel-cli").string();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--passes" && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--cli" && i + 1 < argc) cli = argv[++i];
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: export_bench [--passes N] [--cli PATH] [--keep]\n");
      return 2;
    }
  }
  karvel::bench::BenchSurvey bench;
  if (const std::string written = karvel::bench::WriteBenchSurvey("", karvel::bench::BaseBenchDesign(), bench);
      !written.empty()) {
    std::fprintf(stderr, "%s\n", written.c_str());
    return 1;
  }
  karvel::bench::ConsoleUi ui("export_bench");
  karvel::SliceRunStatus outcome = karvel::SliceRunStatus::kComplete;
  std::vector<double> sliceSeconds;
  for (int pass = 0; pass < passes && outcome == karvel::SliceRunStatus::kComplete; ++pass) {
    karvel::SliceRun run{.job = bench.job, .log_detail = karvel::SliceLogDetail::kNone};
    const auto sliceStart = Clock::now();
    outcome = karvel::RunSliceJob(run, ui);
    sliceSeconds.push_back(std::chrono::duration<double>(Clock::now() - sliceStart).count());
  }
  const double sliced = Median(sliceSeconds);
  karvel::SliceSet set;
  std::string reason;
  if (outcome != karvel::SliceRunStatus::kComplete ||
      karvel::ReadSliceSet(bench.job.inf_outfilename, set, &reason) != karvel::kSliceSetRead) {
    std::fprintf(stderr, "the slice run failed: %s\n", reason.c_str());
    return 1;
  }
  std::printf("slice set: %d x %d cells, %d slices (run and written in %.3f s); %u threads; medians of %d passes\n",
              set.Columns(), set.Rows(), set.SliceCount(), sliced, karvel::ProcessThreads(), passes);
  std::size_t volumeFiles = 0, pictureFiles = 0;
  const double volume = TimeExport(set, karvel::ExportFormat::kVolume, bench.dir / "volume", passes, volumeFiles);
  const double pictures = TimeExport(set, karvel::ExportFormat::kPng, bench.dir / "png", passes, pictureFiles);
  if (volume < 0 || pictures < 0) return 1;
  std::printf("GeoTIFF volume:  %8.3f s  (%zu file)\n", volume, volumeFiles);
  std::printf("PNG pictures:    %8.3f s  (%zu files, %d x %d pixels each)\n", pictures, pictureFiles,
              set.Columns() * karvel::kPictureCellPixels, set.Rows() * karvel::kPictureCellPixels);
  std::printf("pictures %.2fx the volume (target <= 2x)\n", pictures / volume);
  long drawPeak = 0;
  const double drawn = TimeDraw(cli, karvel::ResolvePath(bench.job.inf_outfilename), bench.dir / "draw", passes, drawPeak);
  if (drawn < 0) return 1;
  std::printf("karvel-cli draw: %8.3f s  (%d figures and the contact sheet; peak %ld MB)\n", drawn, set.SliceCount(),
              drawPeak);
  std::printf("draw %.2fx the slice run (target <= 1x)\n", drawn / sliced);
  if (!keep) fs::remove_all(bench.dir);
  else std::printf("kept %s\n", bench.dir.c_str());
  return 0;
}

// The exports of a slice set (run by hand, see README "Benchmark"):
//   export_bench [--passes N] [--keep]
//
// Slices the benchmarks' survey (400 x 200 x 40 cells, bench/synthetic_survey.h)
// and exports the set as one GeoTIFF volume and as PNG pictures (each cell
// drawn as kPictureCellPixels x kPictureCellPixels pixels), into folders of
// their own. Prints the median time of each over N passes (default 5) and
// the pictures' time as a ratio to the volume's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  int passes = 5;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--passes" && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: export_bench [--passes N] [--keep]\n");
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
  karvel::SliceRun run{.job = bench.job, .log_detail = karvel::SliceLogDetail::kNone};
  const auto sliceStart = Clock::now();
  const karvel::SliceRunStatus outcome = karvel::RunSliceJob(run, ui);
  const double sliced = std::chrono::duration<double>(Clock::now() - sliceStart).count();
  karvel::SliceSet set;
  std::string reason;
  if (outcome != karvel::SliceRunStatus::kComplete || karvel::ReadSliceSet(bench.job.inf_outfilename, set, &reason) != karvel::kSliceSetRead) {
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
  if (!keep) fs::remove_all(bench.dir);
  else std::printf("kept %s\n", bench.dir.c_str());
  return 0;
}

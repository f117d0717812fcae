// Benchmark of the slice engine (run by hand, see README "Benchmark"):
//   slice_bench [--dir DIR] [--reference-files N] [--keep]
// (--reference-files N runs the plain loop on the first N files only and
// scales its time, for slower machines; by default it runs on all of them.)
//
// Writes a synthetic survey of 40 profiles of about 4000 traces of 512
// 16-bit samples, and slices it into a volume of 400 x 200 x 40 cells with
// the box sizes the slice form starts with. Prints:
//   - a plain read-and-sum pass over the same trace bytes (MB/s);
//   - the engine's volume generation, with and without the diagnostic log;
//   (the best of several passes each, since the machine may be shared)
//   - the plain loop over every box and trace (the tests' oracle) against the
//     engine on the same job, and their ratio; the two must leave
//     bit-identical cell sums.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/slice/generate_slices.h"
#include "core/slice/parallel_for.h"
#include "core/slice/slice_parameters.h"
#include "core/slice/stacking.h"
#include "core/slice/synthetic_survey.h"
#include "platform/path.h"
#include "platform/ui.h"
#include "slice/reference_stacking.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Messages go to standard error; nothing else is asked of a user.
class ConsoleUi : public karvel::Ui {
 public:
  ConsoleUi() : Ui("slice_bench") {}
  std::vector<std::string> PickFiles() override { return {}; }
  std::optional<std::string> PickFolder(const karvel::FolderRequest&) override { return std::nullopt; }
  int RunModal(karvel::Form&) override { return -1; }
  [[noreturn]] void ExitProcess(int status) override { std::exit(status); }

 protected:
  karvel::MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                                    karvel::MessageButtons) override {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    return karvel::MessageAnswer::kOk;
  }
};

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Reads every data file and sums its samples: the machine's plain pass over
// the trace bytes. Returns the seconds taken; `bytes` gets the trace bytes.
double ReadAndSum(const karvel::SliceJob& job, double& bytes, uint64_t& checksum) {
  std::vector<unsigned char> buffer(1 << 20);
  bytes = 0;
  checksum = 0;
  const auto start = Clock::now();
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
  return Seconds(start);
}

struct EngineRun {
  double seconds = 0;
  karvel::LargeVector<karvel::CellInfo> cells;
};

// The best of `passes` runs of GenerateSlices (the machine is shared, so a
// single run can be slowed by others).
EngineRun Generate(const karvel::SliceJob& submitted, const karvel::StackFileFn& stacker, int passes = 1) {
  EngineRun best{1e30, {}};
  for (int pass = 0; pass < passes; ++pass) {
    ConsoleUi ui;
    karvel::SliceJob job = submitted;
    int flag = 0;
    const auto start = Clock::now();
    const int status = karvel::GenerateSlices(job, flag, ui, stacker);
    const double seconds = Seconds(start);
    if (status != 0) std::fprintf(stderr, "GenerateSlices returned %d\n", status);
    if (seconds < best.seconds) best = EngineRun{seconds, std::move(job.cell_info)};
  }
  return best;
}

bool SameBits(const karvel::LargeVector<karvel::CellInfo>& a, const karvel::LargeVector<karvel::CellInfo>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(karvel::CellInfo)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  int referenceFiles = 0;  // all
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (arg == "--reference-files" && i + 1 < argc) referenceFiles = std::atoi(argv[++i]);
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: slice_bench [--dir DIR] [--reference-files N] [--keep]\n");
      return 2;
    }
  }
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "karvel-slice-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    dir = pattern;
  }
  const fs::path drives = fs::absolute(dir) / "drives";
  fs::create_directories(drives / "c" / "GPR_OUTPUT");
  ::setenv("KARVEL_DRIVES", drives.c_str(), 1);

  karvel::SurveyDesign design;
  design.profiles = 40;
  design.length_m = 40;
  design.scans_per_m = 100;
  design.samples = 512;
  design.separation_m = 0.5;
  karvel::SurveyParameters survey;
  survey.dataDirectory = "C:\\BENCH\\";
  auto start = Clock::now();
  const std::string written = karvel::WriteSyntheticSurvey(design, survey);
  if (!written.empty()) {
    std::fprintf(stderr, "%s\n", written.c_str());
    return 1;
  }
  std::printf("survey: %d profiles written to %s in %.1f s\n", design.profiles, (drives / "c" / "BENCH").c_str(),
              Seconds(start));

  // The form's starting values (box sizes included), with the volume typed in.
  karvel::SliceSettings settings = karvel::SetSliceDefaults(survey);
  settings.X_columns = 400;
  settings.Y_rows = 200;
  settings.Z_first = 0;
  settings.Z_last = design.range_ns;
  settings.Z_layers = 40;
  settings.out_name = "BENCH";
  ConsoleUi ui;
  karvel::SliceJob job;
  if (karvel::GetParameters(settings, survey, job, ui) != 0) return 1;
  std::printf("volume: %d x %d x %d cells, boxes %.3g x %.3g m x %.3g ns (cells %.3g x %.3g m x %.3g ns)\n",
              job.X_columns, job.Y_rows, job.Z_layers, job.box_Xsize, job.box_Ysize, job.box_Zsize, job.cell_Xsize,
              job.cell_Ysize, job.cell_Zsize);
  std::printf("threads: %u\n", karvel::ExtraWorkerCount() + 1);

  double bytes = 0, best = 1e30;
  uint64_t checksum = 0;
  for (int pass = 0; pass < 5; ++pass) best = std::min(best, ReadAndSum(job, bytes, checksum));
  const double megabytes = bytes / 1e6;
  std::printf("trace data: %.1f MB (%.0f traces)\n", megabytes, bytes / (2.0 * design.samples));
  std::printf("read-and-sum pass:      %8.3f s  %8.1f MB/s  (checksum %llu)\n", best, megabytes / best,
              static_cast<unsigned long long>(checksum));

  const karvel::StackFileFn engine;  // empty: the engine's own stacker
  const karvel::StackFileFn reference = karvel::test::ReferenceStackFile;

  constexpr int kPasses = 3;
  const EngineRun fast = Generate(job, engine, kPasses);
  const double logBytes = static_cast<double>(fs::file_size(drives / "c" / "GPR_OUTPUT" / "output.txt"));
  std::printf("engine, with log:       %8.3f s  %8.1f MB/s  (%.2fx the read-and-sum time; log %.0f MB)\n",
              fast.seconds, megabytes / fast.seconds, fast.seconds / best, logBytes / 1e6);
  fs::rename(drives / "c" / "GPR_OUTPUT", drives / "c" / "GPR_OUTPUT.off");
  const EngineRun quiet = Generate(job, engine, kPasses);
  fs::rename(drives / "c" / "GPR_OUTPUT.off", drives / "c" / "GPR_OUTPUT");
  std::printf("engine, without log:    %8.3f s  %8.1f MB/s  (%.2fx the read-and-sum time)\n", quiet.seconds,
              megabytes / quiet.seconds, quiet.seconds / best);

  // The plain loop costs boxes x traces per file. On a subset of the files
  // the engine runs on the same subset, and the times are scaled up.
  if (referenceFiles <= 0 || referenceFiles > job.num_files) referenceFiles = job.num_files;
  const bool whole = referenceFiles == job.num_files;
  karvel::SliceJob subset = job;
  subset.num_files = referenceFiles;
  subset.data_infilenames.resize(static_cast<std::size_t>(referenceFiles));
  const EngineRun plain = Generate(subset, reference);
  const EngineRun fastSubset = whole ? EngineRun{} : Generate(subset, engine, kPasses);
  const EngineRun& compared = whole ? fast : fastSubset;
  const bool same = SameBits(compared.cells, plain.cells);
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
  std::printf("targets: >= 20x the plain loop, <= 3x the read-and-sum time\n");

  if (!keep) fs::remove_all(dir);
  else std::printf("kept %s\n", dir.c_str());
  return same ? 0 : 1;
}

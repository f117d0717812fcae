// A survey whose volume needs about 4 times a memory limit, sliced two ways
// side by side: as one karvel-cli process without the limit, and as the
// tiles `karvel-cli tiles --plan --max-memory` chooses, 4 at a time (each on
// its share of the CPUs), then mosaicked. Prints both wall times and their
// ratio, each process's peak resident memory against the limit, and whether
// the mosaic is the whole run's float32 volume cell for cell.
//   tiles_bench [--max-memory SIZE] [--workers N] [--cli PATH] [--dir DIR] [--keep]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/synthetic_survey.h"
#include "core/formats/text/string_printf.h"
#include "core/tiles/tile_plan.h"
#include "core/tiles/tile_volume.h"
#include "platform/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One finished child process: its exit status and peak resident memory.
struct Finished {
  // Stays -1 when the child never started or was ended by a signal, so a test for nonzero catches
  // those cases along with ordinary failures.
  int status = -1;
  uint64_t peakBytes = 0;
};

// Starts `args` with its standard output and error in `log`; returns its pid or -1.
pid_t Start(const std::vector<std::string>& args, const std::string& log) {
  // The pointers borrow the strings in args, which must outlive the spawn call; the list has to
  // end with a null pointer.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order matters: standard output is opened on the log first, then duplicated onto standard
  // error. Both then share one file offset, so neither stream overwrites the other.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so the first argument must be a usable path. Passing environ
  // is what hands KARVEL_DRIVES and KARVEL_THREADS to the child.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for any child; its pid (or -1) and what it ended with.
pid_t WaitAny(Finished& finished) {
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of the child it reaps, which gives a peak per process; getrusage would
  // give only the largest over all the children waited for.
  const pid_t pid = wait4(-1, &status, 0, &usage);
  finished.status = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Linux gives ru_maxrss in kilobytes, hence the factor of 1024.
  finished.peakBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
  return pid;
}

// Because WaitAny reaps whichever child ends first, this may be called only while no other child
// is running. main keeps to that by calling it before the tile loop and after the loop has
// drained.
Finished RunOne(const std::vector<std::string>& args, const std::string& log) {
  Finished finished;
  if (Start(args, log) > 0) WaitAny(finished);
  return finished;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }
double Mb(uint64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// The job file of the slice form's values `s` for the survey in `dataDirectory`.
std::string JobText(const karvel::SliceSettings& s, const std::string& dataDirectory) {
  using karvel::StringPrintf;
  // Nine significant digits restore a 32-bit float exactly, so the limits and box sizes printed
  // with %.9g lose nothing on their way through the text.
  return "data_directory = " + dataDirectory + "\nout_name = " + s.out_name + "\n" +
         StringPrintf("start_time = %g\nslice_dir = %d\namp_choice = %d\n", s.start_time, s.slice_dir, s.amp_choice) +
         "background_text = " + s.background_text + "\nenvelope_text = " + s.envelope_text +
         "\nexpand_text = " + s.expand_text + "\n" +
         StringPrintf("X_first = %.9g\nX_last = %.9g\nX_columns = %d\nbox_Xsize = %.9g\n", s.X_first, s.X_last,
                      s.X_columns, s.box_Xsize) +
         StringPrintf("Y_first = %.9g\nY_last = %.9g\nY_rows = %d\nbox_Ysize = %.9g\n", s.Y_first, s.Y_last, s.Y_rows,
                      s.box_Ysize) +
         StringPrintf("Z_first = %.9g\nZ_last = %.9g\nZ_layers = %d\nbox_Zsize = %.9g\n", s.Z_first, s.Z_last,
                      s.Z_layers, s.box_Zsize) +
         StringPrintf("first_file = %d\nlast_file = %d\n", s.first_file, s.last_file);
}

// Reads one band of each volume at a time, so memory stays at two planes however many layers there
// are. Bands count from 1. A size mismatch or a failed read counts as different, and so does a NaN
// cell, since NaN never equals itself.
bool SameVolume(const fs::path& a, const fs::path& b) {
  int ca = 0, ra = 0, ba = 0, cb = 0, rb = 0, bb = 0;
  if (!karvel::TileVolumeSize(a.string(), ca, ra, ba) || !karvel::TileVolumeSize(b.string(), cb, rb, bb) ||
      ca != cb || ra != rb || ba != bb) {
    return false;
  }
  std::vector<float> x, y;
  for (int band = 1; band <= ba; ++band) {
    if (!karvel::ReadTileBand(a.string(), band, ca, ra, x) || !karvel::ReadTileBand(b.string(), band, cb, rb, y) ||
        x != y) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The limit is held twice, as bytes for sizing the grid and as text for the planner's command
  // line, and the two must change together.
  uint64_t limit = uint64_t{128} << 20;
  std::string limitText = "128M", dir, cli = (fs::path(argv[0]).parent_path() / ".." / "tools" / "karvel-cli").string();
  int workers = 4;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--max-memory" && i + 1 < argc && karvel::ParseByteSize(argv[i + 1])) {
      limitText = argv[++i];
      // The condition has already parsed this same text, so the optional holds a value here; a
      // size that does not parse falls through to the usage message.
      limit = *karvel::ParseByteSize(limitText);
    } else if (arg == "--workers" && i + 1 < argc) workers = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--cli" && i + 1 < argc) cli = argv[++i];
    else if (arg == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (arg == "--keep") keep = true;
    else {
      std::fprintf(stderr, "usage: tiles_bench [--max-memory SIZE] [--workers N] [--cli PATH] [--dir DIR] [--keep]\n");
      return 2;
    }
  }

  if (access(cli.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "tiles_bench: cannot run %s (build karvel-cli beside the bench, or give --cli)\n", cli.c_str());
    return 2;
  }
  // The base survey's profiles, with a grid whose cells need about 4 times
  // the limit (27 bytes a cell in a run that keeps the unrounded values,
  // as the planner counts them).
  karvel::bench::BenchSurvey bench;
  if (const std::string failed = karvel::bench::WriteBenchSurvey(dir, karvel::bench::BaseBenchDesign(), bench);
      !failed.empty()) {
    std::fprintf(stderr, "%s\n", failed.c_str());
    return 1;
  }
  karvel::SliceSettings settings = bench.settings;
  settings.out_name = "TILES";
  // With the default 128M, 4 * 134217728 / 27 is about 19.88 million cells, or about 497103 in
  // each of 40 layers. If the area were twice as wide as it is high, that would give 997 columns
  // and 498 rows, which keeps the cells roughly square on the ground.
  const double cells = 4.0 * static_cast<double>(limit) / 27;
  const double plane = cells / settings.Z_layers;
  // The small floor keeps the division finite when the Y range is empty.
  const double aspect = (settings.X_last - settings.X_first) / std::max(1e-6f, settings.Y_last - settings.Y_first);
  settings.X_columns = std::max(2, static_cast<int>(std::sqrt(plane * aspect)));
  settings.Y_rows = std::max(2, static_cast<int>(plane / settings.X_columns));
  const fs::path job = bench.dir / "tiles.job";
  FILE* out = std::fopen(job.c_str(), "w");
  const std::string text = JobText(settings, bench.survey.dataDirectory);
  // Closing flushes the buffered text, so its result is checked too, and the file is complete
  // before any child reads it.
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) return 1;
  std::printf("Survey: %d profiles; volume %d x %d x %d cells (%.0f MB at 27 bytes a cell), limit %s (%.0f MB)\n",
              bench.job.num_files, settings.X_columns, settings.Y_rows, settings.Z_layers,
              Mb(static_cast<uint64_t>(settings.X_columns) * settings.Y_rows * settings.Z_layers * 27),
              limitText.c_str(), Mb(limit));

  // One process, no limit.
  auto start = Clock::now();
  // Runs before KARVEL_THREADS is set below, so it keeps the thread setting this process
  // inherited. Its own output folder keeps its files apart from the tiles, which share the same
  // out_name.
  const Finished whole = RunOne({cli, "slice", job.string(), "--export", "volume", "--out", (bench.dir / "whole").string()},
                                (bench.dir / "whole.log").string());
  const double wholeSeconds = Seconds(start);
  if (whole.status != 0) {
    std::fprintf(stderr, "the whole run failed: see %s\n", (bench.dir / "whole.log").c_str());
    return 1;
  }

  // The plan, the tiles 4 at a time, the mosaic.
  start = Clock::now();
  const std::string planLog = (bench.dir / "plan.log").string();
  const Finished plan = RunOne({cli, "tiles", job.string(), "--plan", "--max-memory", limitText}, planLog);
  std::string planText;
  karvel::ReadWholeNativeFile(planLog, planText);
  int nx = 0, ny = 0;
  const std::size_t at = planText.find("Tiles:");
  // The log mixes both output streams, so the split is searched for instead of expected at the
  // start. "Tiles: 2x3" yields nx = 2 and ny = 3, and both numbers must be read.
  if (plan.status != 0 || at == std::string::npos || std::sscanf(planText.c_str() + at, "Tiles: %dx%d", &nx, &ny) != 2) {
    std::fprintf(stderr, "the plan failed:\n%s", planText.c_str());
    return 1;
  }
  // 16 CPUs shared by 4 workers give 4 threads each; 2 CPUs give 0, which is raised to 1.
  const std::string threads = std::to_string(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN) / workers));
  setenv("KARVEL_THREADS", threads.c_str(), 1);
  std::vector<std::pair<int, int>> queue;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) queue.emplace_back(i, j);
  }
  int running = 0, failed = 0;
  uint64_t peakWorker = 0;
  const std::string split = std::to_string(nx) + "x" + std::to_string(ny);
  // Fills the free worker slots first, then blocks until one child ends, which frees a slot for
  // the next tile. With 6 tiles and 4 workers, four start at once and the other two follow as
  // earlier ones finish. The loop ends once the queue is empty and nothing is running.
  for (std::size_t next = 0; next < queue.size() || running > 0;) {
    if (next < queue.size() && running < workers) {
      const auto [i, j] = queue[next++];
      const std::string tile = std::to_string(i) + "," + std::to_string(j);
      // Adds 1 only when a child really started, so running matches the number of children left to
      // wait for.
      running += Start({cli, "slice", job.string(), "--tiles", split, "--tile", tile, "--out", (bench.dir / "tiles").string()},
                       (bench.dir / ("tile-" + std::to_string(i) + "-" + std::to_string(j) + ".log")).string()) > 0;
      continue;
    }
    Finished done;
    if (WaitAny(done) <= 0) break;
    --running;
    failed += done.status != 0;
    // Takes the largest single worker, not the sum, because the limit applies to each process. The
    // planner's and the mosaic's peaks are not included.
    peakWorker = std::max(peakWorker, done.peakBytes);
  }
  const Finished mosaic = RunOne({cli, "mosaic", job.string(), (bench.dir / "tiles").string()},
                                 (bench.dir / "mosaic.log").string());
  // Covers planning, all tiles and the mosaic, but not the comparison below.
  const double tiledSeconds = Seconds(start);
  unsetenv("KARVEL_THREADS");
  if (failed > 0 || mosaic.status != 0) {
    std::fprintf(stderr, "%d tile(s) failed or the mosaic failed: see the logs in %s\n", failed, bench.dir.c_str());
    return 1;
  }
  const bool same = SameVolume(bench.dir / "whole" / "TILES_volume.tif", bench.dir / "tiles" / "TILES_volume.vrt");

  std::printf("%-34s %10s %14s\n", "", "time (s)", "peak RSS (MB)");
  std::printf("%-34s %10.2f %14.1f\n", "one process, no limit", wholeSeconds, Mb(whole.peakBytes));
  std::printf("%-34s %10.2f %14.1f\n", ("tiles " + split + ", " + std::to_string(workers) + " workers x " + threads +
                                        " threads").c_str(),
              tiledSeconds, Mb(peakWorker));
  std::printf("time ratio tiles / one process: %.2f\n", tiledSeconds / wholeSeconds);
  std::printf("peak per worker / limit: %.2f\n", Mb(peakWorker) / Mb(limit));
  std::printf("peak of one process / limit: %.2f\n", Mb(whole.peakBytes) / Mb(limit));
  std::printf("mosaic = whole run's float32 volume, cell for cell: %s\n", same ? "yes" : "NO");
  // Reached only after both volumes have been compared; the earlier error returns leave the folder
  // in place so its logs can be read.
  if (!keep) {
    std::error_code ec;
    fs::remove_all(bench.dir, ec);
  } else {
    std::printf("kept: %s\n", bench.dir.c_str());
  }
  // The exit status reflects only whether the volumes match; the time and memory ratios are
  // reported without affecting it.
  return same ? 0 : 1;
}

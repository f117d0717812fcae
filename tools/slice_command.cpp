// karvel-cli slice JOBFILE [--export LIST [--out DIR] [placement]] [--threads N]: a slice
// run without the form; with --tiles NXxNY --tile I,J, one tile of it. The job file fills the slice form's values (missing
// keys keep the values the form starts with for the survey in
// c:\GPR_Input\GPR_Input.txt), then Submit Input and Run happen as on the
// form: GetParameters, RunSliceJob and the same messages, printed on the
// standard error. A run whose only fault is empty volume cells (cells outside
// a survey that is not a rectangle) ends with status 0 unless --strict asks
// for the run's own verdict.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/depth/depth_inf_lines.h"
#include "platform/parallel/cpu_budget.h"
#include "core/slice/slice_run.h"
#include "core/slicejob/topography_datum.h"
#include "core/tiles/tile_plan.h"
#include "core/tiles/tile_run.h"
#include "platform/files.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/console_ui.h"
#include "tools/export_command.h"
#include "tools/job_submission.h"
#include "tools/outcome_text.h"
#include "tools/output_lock.h"

namespace karvel::cli {
namespace {

namespace fs = std::filesystem;

// Progress of a run on the standard error: a bar redrawn in place on a
// terminal, a line per file otherwise. Messages end an unfinished bar line
// first so they start on a line of their own.
class ProgressUi : public ConsoleUi {
 public:
  explicit ProgressUi(const SliceJob& job) : job_(job), terminal_(::isatty(STDERR_FILENO) == 1) {}

  // Whether the run reported an error other than its empty cells.
  bool OtherErrors() const { return otherErrors_; }

  void FileDone() {
    if (done_ >= job_.num_files) return;
    ++done_;
    const std::string& name = job_.data_infilenames[static_cast<std::size_t>(done_ - 1)];
    if (!terminal_) {
      std::fprintf(stderr, "Sliced %s (%d of %d)\n", name.c_str(), done_, job_.num_files);
      return;
    }
    constexpr int kWidth = 30;
    const int filled = done_ * kWidth / job_.num_files;
    std::fprintf(stderr, "\rSlicing [%s%s] %d/%d", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done_, job_.num_files);
    barOpen_ = done_ < job_.num_files;
    if (!barOpen_) std::fputc('\n', stderr);
  }

 protected:
  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons) override {
    if (barOpen_) std::fputc('\n', stderr);
    barOpen_ = false;
    if (title == kSliceErrorTitle && text.find(kSliceEmptyCells) == std::string::npos) otherErrors_ = true;
    return ConsoleUi::ShowMessage(text, title, buttons);
  }

 private:
  const SliceJob& job_;
  bool terminal_;
  bool barOpen_ = false;
  bool otherErrors_ = false;
  int done_ = 0;
};

int Usage(const std::string& problem) {
  return UsageError("slice", problem,
                    "usage: karvel-cli slice JOBFILE [--export FORMAT[,FORMAT...] [--out DIR] "
                    "[--epsg CODE] [--origin E,N] [--rotation DEG]] [--threads N] [--strict] [--no-wait]\n"
                    "       karvel-cli slice JOBFILE --tiles NXxNY --tile I,J [--out DIR] [--threads N]\n");
}

// Tile `index` of the job cut in `split`, from the plan beside the job file,
// into OUT/tile_I_J (OUT: --out, else the folder of the job's INF file).
int RunSliceTile(const std::string& jobFile, const SliceJob& job, const TileSplit& split, const TileIndex& index,
                 const std::string& outDir, const std::vector<std::string>& infExtraLines) {
  TilePlan plan;
  if (const std::string refused = ReadTilePlan(TilePlanPath(ResolvePath(jobFile)), job, plan); !refused.empty())
    return Refused("slice", refused);
  for (const std::string& wrong : {CheckTileSplit(job, split), CheckTileIndex(split, index)}) {
    if (!wrong.empty()) return Refused("slice", wrong);
  }
  const std::string root =
      ResolvePath(outDir.empty() ? fs::path(ResolvePath(job.inf_outfilename)).parent_path().string() : outDir);
  ConsoleUi ui;
  const std::string failed = RunTile(job, plan, split, index, root, ui, infExtraLines);
  if (!failed.empty()) {
    ui.Message(failed, kSliceRunTitle);
    ui.Message(kSliceRunReturnedWithErrors, kSliceRunTitle);
    return kExitFailed;
  }
  std::printf("Tile %d,%d of %s: %s\n", index.i, index.j, TileSplitText(split).c_str(),
              (fs::path(root) / TileFolderName(index)).c_str());
  return kExitOk;
}

// The INF's lines for the job file's keys beyond the form: depth, topography.
std::vector<std::string> InfExtraLines(const SliceJob& job, const SliceJobFile& jobFile) {
  std::vector<std::string> lines = DepthInfLines(job, jobFile.velocity);
  for (std::string& line : TopographyInfLines(job)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

int RunSlice(const Args& args) {
  if (args.empty()) return Usage("a job file is needed");
  ExportRequest request;
  bool strict = false;
  bool noWait = false;
  std::optional<TileSplit> split;
  std::optional<TileIndex> tile;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--strict") {
      strict = true;
      continue;
    }
    if (args[i] == "--format") return Usage("unknown option \"--format\" (use --export)");
    if (args[i] == "--tiles" || args[i] == "--tile") {
      if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
      const bool splitOption = args[i] == "--tiles";
      const std::string& value = args[++i];
      if (splitOption && !(split = ParseTileSplit(value))) return Usage("--tiles takes NXxNY (as 2x2), not \"" + value + "\"");
      if (!splitOption && !(tile = ParseTileIndex(value))) return Usage("--tile takes I,J (from 0), not \"" + value + "\"");
      continue;
    }
    if (args[i] == "--threads") {
      const auto threads = i + 1 < args.size() ? ParseThreadCount(args[++i]) : std::nullopt;
      if (!threads) return Usage("--threads takes a count from 1 to " + std::to_string(kMaxThreads));
      SetThreadCount(*threads);
      continue;
    }
    if (args[i] == "--no-wait") {
      noWait = true;
      continue;
    }
    if (const std::string problem = TakeExportOption(args, i, request); !problem.empty()) return Usage(problem);
  }
  const bool tiled = split || tile;
  if (tiled && (!split || !tile)) return Usage("--tiles and --tile go together");
  if (tiled && (!request.formats.empty() || !request.placement.IsLocal())) {
    return Usage("a tile is exported by karvel-cli mosaic, not --export");
  }
  if (!tiled && request.formats.empty() && (!request.outDir.empty() || !request.placement.IsLocal())) {
    return Usage("--out, --epsg, --origin and --rotation go with --export");
  }
  SliceJob submitted;
  SliceJobFile jobFile;
  if (const int status = SubmitJobFile(args[0], "slice", submitted, &jobFile); status != kExitOk) return status;
  if (tiled) {
    return RunSliceTile(args[0], submitted, *split, *tile, request.outDir, InfExtraLines(submitted, jobFile));
  }

  // One run at a time writes a folder's slice set.
  const std::string setFolder = fs::path(ResolvePath(submitted.inf_outfilename)).parent_path().string();
  FolderLock lock(setFolder, LockHolder("slice"));
  if (!LockOutputFolder(lock, setFolder, noWait)) return kExitRefused;
  // Run, on a copy of the submitted job. The run's progress is told before
  // each file and once after the last, so a call past the first reports the
  // file before it as done.
  ProgressUi ui(submitted);
  SliceRun run{.job = submitted, .log_detail = jobFile.log};
  run.inf_extra_lines = InfExtraLines(submitted, jobFile);
  // The exports write the cells before the 16-bit rounding.
  run.keep_cell_values = !request.formats.empty();
  const SliceRunStatus outcome = RunSliceJob(run, ui, {}, [&](int index, int, const std::string&) {
    if (index > 0) ui.FileDone();
    return true;
  });
  ui.Message(Message(outcome), kSliceRunTitle);
  if (!run.results.warnings.empty()) ui.Message("\n" + run.results.warnings, kSliceRunTitle);
  // The volume is counted only once every file is in, so empty cells mean
  // the run got through; its slices are exported with those cells as
  // NoData. Cells outside a survey that is not a rectangle are always empty,
  // so they alone fail the run only under --strict.
  const bool complete = outcome == SliceRunStatus::kComplete;
  const bool volumeBuilt = complete || run.results.num_empty_cells > 0;
  const bool onlyEmptyCells = !complete && run.results.num_empty_cells > 0 && !ui.OtherErrors();
  if (onlyEmptyCells) {
    std::fprintf(stderr, "%d volume cells are empty (no trace near them); they are NoData in the exports.\n",
                 run.results.num_empty_cells);
  }
  const int runStatus = complete || (onlyEmptyCells && !strict) ? kExitOk : kExitFailed;
  if (!volumeBuilt || request.formats.empty()) return runStatus;
  const std::string outDir =
      request.outDir.empty() ? fs::path(ResolvePath(submitted.inf_outfilename)).parent_path().string() : request.outDir;
  const CellValues cells{run.cell_values, submitted.X_columns, submitted.Y_rows, submitted.Z_layers};
  request.noWait = noWait;
  const int exported = ExportSlices(submitted.inf_outfilename, outDir, request, &cells, setFolder);
  return exported != kExitOk ? exported : runStatus;
}

}  // namespace karvel::cli

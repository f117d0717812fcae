#include "core/slice/generate_slices.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/checked_layout.h"
#include "core/formats/dzt/dzt_data_start.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/text/string_printf.h"
#include "core/slice/input/elevation_shift.h"
#include "core/slice/stacking/fill_between_lines.h"
#include "core/slice/input/gpr_grid.h"
#include "core/slice/input/run_storage.h"
#include "core/slice/job/memory_estimate.h"
#include "core/formats/nav/nav_file_readers.h"
#include "platform/parallel/parallel_for.h"
#include "core/slice/input/profile_processing.h"
#include "core/slice/input/spline.h"
#include "core/slice/stacking/trace_filters.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr const char* kLogFirstLine = "Search boxes without traces, per profile (columns and rows from 0):";

void ShowError(Reporter& reporter, const std::string& message) {
  reporter.Message("\n" + message + "\n", "Tomogrid Error");
}

// The data file name up to its first "." with `extension` after it.
std::string NavigationName(const std::string& dataName, const char* extension) {
  return dataName.substr(0, dataName.find('.')) + extension;
}

}  // namespace

GenerateSlicesStatus LoadFilePositions(SliceRun& run, int fileIndex, Reporter& reporter) {
  const std::string name = fileIndex < static_cast<int>(run.job.data_infilenames.size())
                               ? run.job.data_infilenames[static_cast<std::size_t>(fileIndex)]
                               : std::string();
  GprFileInfo info{};
  const GprFileTypeStatus typeStatus = GetGprFileType(name.c_str(), &info);
  if (typeStatus != kGprFileTypeExamined) {
    ShowError(reporter, GetGprFileTypeMessage(typeStatus));
    return GenerateSlicesStatus::kFileTypeFailed;
  }
  if (info.file_type == FILE_UNKNOWN) return GenerateSlicesStatus::kUnknownFormat;
  if (info.file_type == FILE_DZT || info.file_type == FILE_MOD_DZT) {
    // Scans after an extended header would be read shifted: stop for the file.
    if (DztFileNeedsConversion(name, info.header_bytes)) {
      ShowError(reporter, DztNeedsConversionMessage(name));
      return GenerateSlicesStatus::kFileTypeFailed;
    }
  }

  run.file.file_type = info.file_type;
  run.file.input_datatype = info.input_datatype;
  run.file.header_bytes = info.header_bytes;
  run.file.trace_hdr_bytes = info.trace_hdr_bytes;
  run.file.num_samples = info.num_samples;
  // The arrays and the grid of the run are sized from the marked traces,
  // which are checked against the traces the file really holds.
  run.file.num_traces = CheckedLayout(info, FileSize(name)).num_traces;
  run.file.num_hdrs = info.num_hdrs;
  run.file.num_channels = info.num_channels;
  run.file.total_time_ns = info.total_time_ns;
  // A trace of one sample has no sample interval; its only sample lies at the start time.
  run.file.ns_per_sample = run.file.num_samples > 1 ? run.file.total_time_ns / (run.file.num_samples - 1) : 0.0;
  if (std::fabs(std::trunc(run.job.start_time)) > run.file.total_time_ns) run.job.start_time = run.file.total_time_ns;

  run.file.mrk_infilename = NavigationName(name, ".MRK");
  const NavFileStatus mrkStatus = GetMrkData(run.file.mrk_infilename, run.file.num_ticks, run.file.tick_tracenum);
  if (mrkStatus != kNavFileRead) {
    ShowError(reporter, GetMrkDataMessage(mrkStatus));
    return GenerateSlicesStatus::kMrkFailed;
  }
  run.file.xyz_infilename = NavigationName(name, ".XYZ");
  const NavFileStatus xyzStatus = GetXyzData(run.file.xyz_infilename, run.file.num_xyz, run.file.tick_xyz);
  if (xyzStatus != kNavFileRead) {
    ShowError(reporter, GetXyzDataMessage(xyzStatus));
    return GenerateSlicesStatus::kXyzFailed;
  }
  if (run.file.num_xyz != run.file.num_ticks) return GenerateSlicesStatus::kXyzCountMismatch;
  if (run.job.topography) {
    if (const std::string fault = TakeMarkElevations(name, run.file); !fault.empty()) {
      ShowError(reporter, fault);
      return GenerateSlicesStatus::kXyzFailed;
    }
  }

  const SplineXyzStatus splineStatus = SplineXyzData(run.file, reporter);
  if (splineStatus != SplineXyzStatus::kDone) {
    ShowError(reporter, Message(splineStatus));
    return GenerateSlicesStatus::kSplineFailed;
  }
  return GenerateSlicesStatus::kDone;
}

namespace {

// Messages held back to be shown later, in their order; a question is not
// asked but remembered (answered Cancel).
class HeldMessages : public Reporter {
 public:
  bool Asked() const { return asked_; }
  void ShowTo(Reporter& reporter) const {
    for (const auto& [text, title] : held_) reporter.Message(text, title);
  }

 protected:
  MessageAnswer Show(const std::string& text, const std::string& title, MessageButtons buttons) override {
    if (buttons == MessageButtons::kOkCancel) {
      asked_ = true;
      return MessageAnswer::kCancel;
    }
    held_.emplace_back(text, title);
    return MessageAnswer::kOk;
  }

 private:
  std::vector<std::pair<std::string, std::string>> held_;
  bool asked_ = false;
};

// Takes the file figures and positions of `from` into `to`; the grid's
// storage and its row figures stay where they were, each for its own slot's
// next grid.
void TakePositions(FileInProgress& to, FileInProgress& from) {
  LargeVector<uint16_t> grid = std::move(to.grid);
  RowStatistics figures = std::move(to.row_statistics);
  std::swap(to, from);
  from.grid = std::move(to.grid);
  from.row_statistics = std::move(to.row_statistics);
  to.grid = std::move(grid);
  to.row_statistics = std::move(figures);
}

// The files after the present one, made ready while it is stacked: the next
// file's positions (worked out while the file before was stacked), its grid
// read and its boxes indexed, and the positions of the file after it. What
// they tell the user waits until the run reaches the file, so the messages
// come in the order of a run that loads each file in turn. Whatever is not
// ready in time (or fails) is done again in turn, where a failure shows in
// order.
class FilesAhead {
 public:
  FilesAhead(const SliceJob& job, SliceStacker& engine) : engine_(engine) {
    next_.run.job = job;
    later_.run.job = job;
  }

  // Work for the stacking step of file `fileIndex` (see SliceStacker):
  // `run` is read for its file count and its start time only, which the
  // present file has already settled.
  SideWork Prepare(const SliceRun& run, int fileIndex) {
    Drop();
    const int count = run.job.num_files;
    if (later_.file == fileIndex + 1 && !later_.messages.Asked() && later_.status == GenerateSlicesStatus::kDone) {
      // The next file's positions are known: its grid is read meanwhile.
      next_.Take(later_);
      const int file = fileIndex + 1;
      load_ = std::make_unique<GridLoad>(next_.run);
      if (load_->Start(file) != GprGridStatus::kDone) {
        load_.reset();
        return {1, [this, file, count](std::size_t) { WorkOut(later_, file + 1, count, next_.run.job.start_time); }};
      }
      tasks_ = 2 + load_->Pieces();
      return {tasks_, [this, file, count](std::size_t task) {
                if (task == 0)
                  WorkOut(later_, file + 1, count, next_.run.job.start_time);
                else if (task == 1)
                  indexed_ = engine_.IndexBoxesAhead(next_.run);
                else
                  load_->Read(task - 2);
                ++done_;
              }};
    }
    later_.file = -1;
    const double startTime = run.job.start_time;
    return {1, [this, fileIndex, count, startTime](std::size_t) {
              WorkOut(next_, fileIndex + 1, count, startTime);
              WorkOut(later_, fileIndex + 2, count, next_.run.job.start_time);
            }};
  }

  // Takes file `fileIndex`'s positions into `run` when they were worked out
  // and asked nothing, and its grid and box index too when they were read
  // (`loaded`); false when the file must be loaded now.
  bool TakeUp(SliceRun& run, int fileIndex, Reporter& reporter, GenerateSlicesStatus& status, bool& loaded) {
    loaded = false;
    if (next_.file != fileIndex || next_.messages.Asked()) {
      Drop();
      return false;
    }
    next_.file = -1;
    next_.messages.ShowTo(reporter);
    run.job.start_time = next_.run.job.start_time;
    status = next_.status;
    const bool read = load_ && done_ == tasks_ && load_->Finish() == GprGridStatus::kDone;
    load_.reset();
    if (read && status == GenerateSlicesStatus::kDone) {
      // The run's released grid storage takes the next read.
      std::swap(run.file, next_.run.file);
      if (indexed_) engine_.TakeIndexAhead();
      loaded = true;
    } else {
      Drop();
      TakePositions(run.file, next_.run.file);
    }
    done_ = 0;
    return true;
  }

 private:
  // One file's positions worked out ahead, with what they told.
  struct Slot {
    SliceRun run;
    int file = -1;  // the file run.file holds, or -1
    GenerateSlicesStatus status = GenerateSlicesStatus::kDone;
    HeldMessages messages;

    void Take(Slot& from) {
      TakePositions(run.file, from.run.file);
      run.job.start_time = from.run.job.start_time;
      file = std::exchange(from.file, -1);
      status = from.status;
      messages = std::exchange(from.messages, HeldMessages{});
    }
  };

  // File `fileIndex`'s positions into `slot`, from the start time the file
  // before it left.
  static void WorkOut(Slot& slot, int fileIndex, int count, double startTime) {
    slot.file = -1;
    if (fileIndex >= count) return;
    slot.run.job.start_time = startTime;
    slot.messages = HeldMessages{};
    try {
      slot.status = LoadFilePositions(slot.run, fileIndex, slot.messages);
      slot.file = fileIndex;
    } catch (...) {
    }
  }

  // Gives up a grid read ahead that is not taken.
  void Drop() {
    if (load_) {
      if (done_ == tasks_) load_->Finish();
      load_.reset();
    }
    if (next_.run.file.grid_allocated == 1) GetGprDataAsGridU16(GridMode::kRelease, 0, next_.run);
    next_.run.file.grid.clear();
    next_.run.file.row_statistics.Clear();
    indexed_ = false;
    tasks_ = 0;
    done_ = 0;
  }

  SliceStacker& engine_;
  Slot next_;                       // the file after the present one
  Slot later_;                      // the file after that
  std::unique_ptr<GridLoad> load_;  // the next file's grid, being read
  std::size_t tasks_ = 0;           // of the read's side work
  std::atomic<std::size_t> done_{0};
  bool indexed_ = false;  // the next file's boxes are indexed ahead
};

// Figures of the file, its navigation and its grid, loaded into the run;
// `alongside` is run while the grid is read (see GetGprDataAsGridU16).
// The positions come from `ahead` when it holds them. Returns the
// GenerateSlices outcome of the failing step, or done.
GenerateSlicesStatus LoadFile(SliceRun& run, int fileIndex, Reporter& reporter, const std::function<void()>& alongside,
                              FilesAhead* ahead = nullptr) {
  GenerateSlicesStatus positioned = GenerateSlicesStatus::kDone;
  bool loaded = false;
  if (!ahead || !ahead->TakeUp(run, fileIndex, reporter, positioned, loaded)) {
    positioned = LoadFilePositions(run, fileIndex, reporter);
  }
  if (positioned != GenerateSlicesStatus::kDone) return positioned;
  const GprGridStatus gridStatus = loaded ? GprGridStatus::kDone
                                          : GetGprDataAsGridU16(GridMode::kLoad, fileIndex, run, alongside);
  if (gridStatus != GprGridStatus::kDone) {
    ShowError(reporter, Message(gridStatus));
    if (gridStatus == GprGridStatus::kNoStorage) {
      const uint64_t fileBytes = static_cast<uint64_t>(run.file.num_traces > 0 ? run.file.num_traces : 0) *
                                 static_cast<uint64_t>(run.file.num_samples > 0 ? run.file.num_samples : 0) *
                                 static_cast<uint64_t>(GridElementSize(run.file.input_datatype));
      char text[512];
      std::snprintf(text, sizeof text, "\n%s\nSize of GPR data file (%lu bytes) exceeds memory (%lu bytes).\n",
                    Message(gridStatus), static_cast<unsigned long>(fileBytes),
                    static_cast<unsigned long>(MemoryAvailable()));
      reporter.Message(text, "Tomogrid Error");
    }
    return GenerateSlicesStatus::kGridFailed;
  }
  if (run.job.topography) ShiftTracesByElevation(run);
  return GenerateSlicesStatus::kDone;
}

// Turns the cell sums into the volume and its statistics. Cells are
// independent and the statistics are a minimum, a maximum and a count, so the
// cells are shared between threads. Returns false when the unrounded values
// were asked for and cannot be held.
bool Finish(SliceRun& run) {
  constexpr std::size_t kCellGrain = std::size_t{1} << 16;
  const auto fill = static_cast<uint16_t>(SliceFillValue(run.job));
  const bool keep = run.keep_cell_values;
  try {
    run.cell_values.clear();
    if (keep) run.cell_values.resize(run.cell_info.size());
  } catch (const std::bad_alloc&) {
    run.cell_values = {};
    return false;
  }
  struct Statistics {
    double low = 65536;
    double high = 0;
    int64_t empty = 0;
  };
  Statistics total;
  std::mutex merge;
  ParallelFor(run.cell_info.size(), kCellGrain, [&](std::size_t begin, std::size_t end) {
    Statistics part;
    for (std::size_t i = begin; i < end; ++i) {
      const CellInfo& cell = run.cell_info[i];
      if (cell.count <= 0) {
        ++part.empty;
        if (keep) run.cell_values[i] = std::numeric_limits<float>::quiet_NaN();
        run.volume[i] = fill;
        continue;
      }
      double a = static_cast<double>(cell.sum) / static_cast<double>(cell.count);
      a = a < 0 ? 0 : a > 65535 ? 65535 : a;
      if (keep) run.cell_values[i] = static_cast<float>(a);
      run.volume[i] = static_cast<uint16_t>(a + 0.5);
      part.low = std::min<double>(part.low, run.volume[i]);
      part.high = std::max<double>(part.high, run.volume[i]);
    }
    std::lock_guard<std::mutex> lock(merge);
    total.low = std::min(total.low, part.low);
    total.high = std::max(total.high, part.high);
    total.empty += part.empty;
  });
  run.results.min_amp = total.low;
  run.results.max_amp = total.high;
  run.results.num_empty_cells = static_cast<int32_t>(total.empty);
  if (run.job.expand != 1 || !(run.results.max_amp > run.results.min_amp)) return true;
  const double f = 65535 / (run.results.max_amp - run.results.min_amp);
  ParallelFor(run.cell_info.size(), kCellGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (run.cell_info[i].count <= 0) continue;
      double stretched = (run.volume[i] - run.results.min_amp) * f;
      stretched = stretched < 0 ? 0 : stretched > 65535 ? 65535 : stretched;
      run.volume[i] = static_cast<uint16_t>(stretched);
    }
  });
  return true;
}

// The median level equalise brings every profile to: a first pass over the
// survey, each profile processed up to equalise.
GenerateSlicesStatus LevelSurvey(SliceRun& run, GridProcessing& processing, double& surveyLevel, Reporter& reporter) {
  std::vector<double> levels;
  for (int j = 0; j < run.job.num_files; ++j) {
    const GenerateSlicesStatus loadStatus = LoadFile(run, j, reporter, nullptr);
    if (loadStatus != GenerateSlicesStatus::kDone) return loadStatus;
    double level = 0;
    const std::string fault = processing.Level(run, j, level);
    ReleaseFileStorage(run);
    if (!fault.empty()) {
      ShowError(reporter, "GenerateSlices() ERROR: processing " + fault);
      return GenerateSlicesStatus::kGridFailed;
    }
    levels.push_back(level);
  }
  surveyLevel = MedianLevel(std::move(levels));
  if (processing.TiesLines()) {
    if (const std::string fault = processing.FitTies(); !fault.empty()) {
      ShowError(reporter, "GenerateSlices() ERROR: processing " + fault);
      return GenerateSlicesStatus::kGridFailed;
    }
  }
  return GenerateSlicesStatus::kDone;
}

}  // namespace

double SliceFillValue(const SliceJob& job) {
  return job.envelope == 0 && job.amp_method == 0 ? job.zero_level : 0.0;
}

GenerateSlicesStatus GenerateSlices(SliceRun& run, Reporter& reporter, const StackFileFn& stackFile,
                                    const ProgressFn& progress) {
  // The log outlives the stacking step, so its queued lines are all written
  // before it closes.
  SliceLog log(run.log_detail == SliceLogDetail::kNone ? nullptr : kSliceLogName);
  log.Queue([](LogOutput& out) {
    const std::string line = std::string(kLogFirstLine) + kTextLineEnd;
    out.Write(line.data(), line.size());
  });

  // A job the memory cannot hold is refused before anything is allocated.
  if (const std::string shortfall = MemoryShortfall(EstimateSliceMemory(run), MemoryAvailable()); !shortfall.empty()) {
    ShowError(reporter, shortfall);
    return GenerateSlicesStatus::kNoVolume;
  }
  // Both arrays are set up on every core: filling them is most of their cost.
  const std::size_t cells = CellCount(run.job);
  constexpr std::size_t kCellGrain = std::size_t{1} << 18;
  try {
    run.volume.clear();
    run.volume.resize(cells);
  } catch (const std::bad_alloc&) {
    run.volume = {};
    return GenerateSlicesStatus::kNoVolume;
  }
  const auto fill = static_cast<uint16_t>(SliceFillValue(run.job));
  ParallelFor(cells, kCellGrain, [&](std::size_t begin, std::size_t end) {
    std::fill(run.volume.begin() + static_cast<std::ptrdiff_t>(begin), run.volume.begin() + static_cast<std::ptrdiff_t>(end), fill);
  });
  try {
    run.cell_info.clear();
    run.cell_info.resize(cells);
  } catch (const std::bad_alloc&) {
    run.cell_info = {};
    return GenerateSlicesStatus::kNoCellInfo;
  }
  ParallelFor(cells, kCellGrain, [&](std::size_t begin, std::size_t end) {
    std::fill(run.cell_info.begin() + static_cast<std::ptrdiff_t>(begin),
              run.cell_info.begin() + static_cast<std::ptrdiff_t>(end), CellInfo{0, 0});
  });

  GridProcessing processing;
  if (std::string fault = processing.Start(run.job); !fault.empty()) {
    ShowError(reporter, "GenerateSlices() ERROR: processing: " + fault);
    return GenerateSlicesStatus::kGridFailed;
  }
  double surveyLevel = 0;
  if (processing.NeedsSurveyLevel()) {
    const GenerateSlicesStatus levelled = LevelSurvey(run, processing, surveyLevel, reporter);
    if (levelled != GenerateSlicesStatus::kDone) return levelled;
  }

  SliceStacker engine;
  // The engine indexes a file's boxes, which needs only its trace
  // positions, while the file's grid is read.
  std::function<void()> indexBoxes;
  if (!stackFile) indexBoxes = [&] { engine.IndexBoxes(run); };
  const auto carryOn = [&](int j) {
    const bool named = j < run.job.num_files && static_cast<std::size_t>(j) < run.job.data_infilenames.size();
    return !progress || progress(j, run.job.num_files, named ? run.job.data_infilenames[j] : std::string());
  };
  // With the engine, each file is made ready while the file before it is
  // stacked.
  std::optional<FilesAhead> ahead;
  if (!stackFile) ahead.emplace(run.job, engine);
  for (int j = 0; j < run.job.num_files; ++j) {
    if (!carryOn(j)) return GenerateSlicesStatus::kStopped;
    const GenerateSlicesStatus loadStatus = LoadFile(run, j, reporter, indexBoxes, ahead ? &*ahead : nullptr);
    if (loadStatus != GenerateSlicesStatus::kDone) return loadStatus;
    if (processing.Active()) {
      if (std::string fault = processing.Process(run, j, surveyLevel); !fault.empty()) {
        ShowError(reporter, "GenerateSlices() ERROR: processing " + fault);
        GetGprDataAsGridU16(GridMode::kRelease, j, run);
        return GenerateSlicesStatus::kGridFailed;
      }
    }
    if (run.job.background == 1) {
      // The engine leaves what it can to its exact sums; a stacking step
      // given by the caller gets the grid with every value shifted.
      if (stackFile) {
        RemoveBackground(run.file.grid_cols, run.file.grid_rows, run.file.grid.data(), &run.file.row_statistics);
      } else {
        engine.RemoveBackground(run);
      }
    }
    const GenerateSlicesStatus stackStatus = stackFile ? stackFile(run, log)
                                                       : engine(run, log,
                                                                j + 1 < run.job.num_files ? ahead->Prepare(run, j)
                                                                                          : SideWork{});
    if (stackStatus != GenerateSlicesStatus::kDone) {
      GetGprDataAsGridU16(GridMode::kRelease, j, run);
      return stackStatus;
    }
    ReleaseFileStorage(run);
  }
  if (!carryOn(run.job.num_files)) return GenerateSlicesStatus::kStopped;
  if (std::string reason; !FillBetweenLines(run, reason)) {
    ShowError(reporter, "GDAL: " + reason);
    return GenerateSlicesStatus::kFillFailed;
  }
  if (!Finish(run)) return GenerateSlicesStatus::kNoVolume;
  if (processing.Active()) {
    run.results.processing_scale = processing.Scale();
    run.results.clipped_samples = processing.Clipped();
    run.inf_extra_lines.push_back("");
    run.inf_extra_lines.push_back("Processing before slicing = " + run.job.processing);
    run.inf_extra_lines.push_back(StringPrintf("Processed amplitudes scaled by %g for the 16-bit grid; %lld samples clipped",
                                               processing.Scale(), static_cast<long long>(processing.Clipped())));
    if (processing.TiesLines()) {
      run.inf_extra_lines.push_back(processing.TieInfLine());
      run.results.tie_summary = processing.TieSummary(run.job);
    }
  }
  // The volume is sound without the log, but a log cut short must not pass
  // for a complete one.
  if (!log.Close()) {
    ShowError(reporter, std::string("GenerateSlices() WARNING: The diagnostic log ") + kSliceLogName +
                            " could not be written in full.");
    return GenerateSlicesStatus::kLogIncomplete;
  }
  return GenerateSlicesStatus::kDone;
}

}  // namespace karvel

#include "core/slice/stacking/stacking.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/slice/stacking/box_index.h"
#include "core/slice/stacking/empty_box_log.h"
#include "platform/parallel/parallel_for.h"
#include "core/slice/stacking/trace_filters.h"
#include "core/slice/stacking/trace_kernels.h"

namespace karvel {

struct SliceStacker::Workspace {
  BoxTraces boxes;
  bool boxesIndexed = false;  // by IndexBoxes, for the next stacking step
  bool prefixPays = false;    // for boxes, when indexed ahead (see PrefixPaysOff)
  BoxTraces boxesAhead;       // by IndexBoxesAhead, for the step after the next
  bool prefixPaysAhead = false;
  std::vector<int32_t> sumShifts;  // by RemoveBackground, for the next stacking step
  LargeVector<uint32_t> prefix;  // running sums of the grid, when in use
  std::shared_ptr<EmptyBoxLog> logText;  // written on the log's thread only
  std::size_t filesStacked = 0;  // files of the run stacked so far
};

namespace {

// When every layer takes a single run of samples, the layers that take any
// are worked on side by side: the cells' sums become independent chains of
// additions, one step adding a value to each. Step i adds value i of each
// layer's run, or 0 past its end, which leaves a sum as it is. Not used when
// the padding would be most of the work, or when the values laid out by step
// would take more than half a megabyte per thread (many long layers).
struct LayerLanes {
  static constexpr std::size_t kMaxValues = std::size_t{1} << 16;

  std::vector<int> layer;  // the layers that take samples
  std::vector<int> start;  // first sample of each one's run
  std::vector<int> length;
  std::size_t steps = 0;  // the longest run
  bool used = false;

  explicit LayerLanes(const LayerSamples& samples) {
    if (!samples.singleRuns) return;
    std::size_t total = 0;
    for (std::size_t k = 0; k + 1 < samples.first.size(); ++k) {
      if (samples.first[k] == samples.first[k + 1]) continue;
      const auto [first, end] = samples.runs[samples.first[k]];
      layer.push_back(static_cast<int>(k));
      start.push_back(first);
      length.push_back(end - first);
      steps = std::max(steps, static_cast<std::size_t>(end - first));
      total += static_cast<std::size_t>(end - first);
    }
    used = !layer.empty() && 2 * total >= steps * layer.size() && steps * layer.size() <= kMaxValues;
  }
};

// Work arrays of one thread for one stacked trace.
struct Scratch {
  std::vector<uint32_t> partial;
  std::vector<double> stacked;
  std::vector<double> transformed;
  std::vector<double> envelope;
  std::vector<double> clamped;
  std::vector<CellInfo> before;  // the cells of the box last added to, as they were before
  std::vector<double> lanes;     // clamped values by step: lanes[i * layers + j] (see LayerLanes)
  std::vector<float> sums;       // a box's cell sums while the lanes are added
  Scratch(std::size_t rows, std::size_t layers, const LayerLanes& laneLayout)
      : partial(rows),
        stacked(rows),
        transformed(rows),
        envelope(rows),
        clamped(rows),
        before(layers),
        lanes(laneLayout.used ? laneLayout.steps * laneLayout.layer.size() : 0),
        sums(laneLayout.layer.size()) {}
};

// Number of runs of consecutive trace indices in a box's list.
std::size_t CountRuns(const int32_t* traces, std::size_t count) {
  std::size_t runs = count > 0 ? 1 : 0;
  for (std::size_t i = 1; i < count; ++i) runs += traces[i] != traces[i - 1] + 1;
  return runs;
}

// The stacking step on one file.
class FileStacking {
 public:
  // `shifts` holds what the stacked sums lose per row (see RemoveBackground),
  // zeros when `shifted` is false.
  FileStacking(SliceRun& run, const BoxTraces& boxes, const LargeVector<uint32_t>& prefix,
               const std::vector<int32_t>& shifts, bool shifted)
      : run_(run),
        rows_(static_cast<std::size_t>(run.file.grid_rows > 0 ? run.file.grid_rows : 0)),
        boxes_(boxes),
        prefix_(prefix),
        shifts_(shifts),
        shifted_(shifted),
        layers_(FindLayerSamples(run)),
        lanes_(layers_) {}

  // Stacks every box that holds traces, a few neighbouring columns at a
  // time; returns a stacking step's outcome (see StackFileFn). Each thread
  // sets up its work arrays once, then takes the next task of `side` left,
  // then the next columns left, until none are. Neighbouring columns' boxes
  // share traces, which a thread taking them in a row finds in its cache;
  // eight runs per thread still share the work out evenly. The tasks no
  // thread took are done here.
  GenerateSlicesStatus Run(unsigned threads, const SideWork& side) {
    const std::size_t columns = boxes_.endColumn - boxes_.firstColumn;
    if (threads == 0) threads = ParallelThreads();
    const std::size_t perTake = std::max<std::size_t>(1, columns / (8 * std::size_t{threads}));
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> nextTask{0};
    const auto sideWork = [&] {
      for (std::size_t i = nextTask++; i < side.count; i = nextTask++) side.task(i);
    };
    ParallelFor(
        std::min<std::size_t>(threads, columns + side.count), 1,
        [&](std::size_t, std::size_t) {
          sideWork();
          if (status_ != GenerateSlicesStatus::kDone) return;
          try {
            Scratch scratch(rows_, static_cast<std::size_t>(run_.job.Z_layers > 0 ? run_.job.Z_layers : 0), lanes_);
            for (std::size_t first = next.fetch_add(perTake); first < columns; first = next.fetch_add(perTake)) {
              for (std::size_t c = first; c < std::min(columns, first + perTake); ++c) {
                if (status_ != GenerateSlicesStatus::kDone) return;
                StackColumn(boxes_.firstColumn + c, scratch);
              }
            }
          } catch (const std::bad_alloc&) {
            Fail(GenerateSlicesStatus::kNoTraceStorage);
          }
        },
        threads);
    sideWork();
    return status_.load();
  }

 private:
  void Fail(GenerateSlicesStatus status) {
    GenerateSlicesStatus none = GenerateSlicesStatus::kDone;
    status_.compare_exchange_strong(none, status);
  }

  // Exact sum of every sample over the box's traces, less their shifts, into
  // scratch.stacked.
  void SumBox(const int32_t* traces, std::size_t count, Scratch& scratch) const {
    double* stacked = scratch.stacked.data();
    std::fill(stacked, stacked + rows_, 0.0);
    if (!prefix_.empty()) {
      for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && traces[j] == traces[j - 1] + 1 && j - i < kMaxTracesPer32BitSum) ++j;
        const uint32_t* from = prefix_.data() + static_cast<std::size_t>(traces[i]) * rows_;
        const uint32_t* to = prefix_.data() + (static_cast<std::size_t>(traces[j - 1]) + 1) * rows_;
        AddPrefixDifference(to, from, rows_, stacked);
        i = j;
      }
    } else {
      uint32_t* partial = scratch.partial.data();
      for (std::size_t i = 0; i < count; i += kMaxTracesPer32BitSum) {
        std::fill(partial, partial + rows_, 0u);
        for (std::size_t t = i; t < std::min(count, i + kMaxTracesPer32BitSum); ++t) {
          AddColumn(run_.file.grid.data() + static_cast<std::size_t>(traces[t]) * rows_, rows_, partial);
        }
        AddPartial(partial, rows_, stacked);
      }
    }
    if (shifted_) SubtractShifts(shifts_.data(), static_cast<double>(count), rows_, stacked);
  }

  // The box's values as they are added to cells, into scratch.clamped.
  bool BoxValues(std::size_t slot, Scratch& scratch) {
    const std::size_t count = boxes_.Count(slot);
    const int32_t* traces = boxes_.Traces(slot);
    const bool oneRun = count <= kMaxTracesPer32BitSum && traces[count - 1] - traces[0] == static_cast<int32_t>(count - 1);
    if (!prefix_.empty() && oneRun && run_.job.envelope != 1) {
      TransformClampedRun(run_.job.amp_method, prefix_.data() + (static_cast<std::size_t>(traces[count - 1]) + 1) * rows_,
                          prefix_.data() + static_cast<std::size_t>(traces[0]) * rows_, shifts_.data(),
                          static_cast<double>(count), run_.job.zero_level, rows_, scratch.clamped.data());
      return true;
    }
    SumBox(traces, count, scratch);
    TransformTrace(run_.job.amp_method, scratch.stacked.data(), static_cast<double>(count), run_.job.zero_level, rows_,
                   scratch.transformed.data());
    const double* values = scratch.transformed.data();
    if (run_.job.envelope == 1) {
      if (EnvelopeOverTrace(static_cast<int>(rows_), values, scratch.envelope.data()) != EnvelopeStatus::kDone)
        return false;
      values = scratch.envelope.data();
    }
    ClampTrace(values, rows_, scratch.clamped.data());
    return true;
  }

  // A profile crosses a column's boxes at a slant or straight across; where
  // neighbouring rows of a column hold the very same traces, their stacked
  // values are the same too and are worked out once. When such a box's cells
  // also start out as those of the row before did, they end as those did.
  void StackColumn(std::size_t column, Scratch& scratch) {
    const std::size_t layers = scratch.before.size();
    const CellInfo* previousCells = nullptr;
    boxes_.ForEachOccupiedBox(column, [&](std::size_t row, std::size_t slot, bool same) {
      if (status_ != GenerateSlicesStatus::kDone) return false;
      if (!same) {
        if (!BoxValues(slot, scratch)) {
          Fail(GenerateSlicesStatus::kEnvelopeFailed);
          return false;
        }
        FillLanes(scratch);
      }
      CellInfo* cells =
          run_.cell_info.data() + CellIndex(run_.job, static_cast<int>(column), static_cast<int>(row), 0);
      if (same && std::memcmp(cells, scratch.before.data(), layers * sizeof(CellInfo)) == 0) {
        std::copy(previousCells, previousCells + layers, cells);
      } else {
        std::copy(cells, cells + layers, scratch.before.begin());
        AddToCells(cells, scratch);
      }
      previousCells = cells;
      return true;
    });
  }

  // Lays the box's values (scratch.clamped) out by step for the lanes; the
  // places past a run's end stay 0.
  void FillLanes(Scratch& scratch) const {
    if (!lanes_.used) return;
    const std::size_t n = lanes_.layer.size();
    for (std::size_t j = 0; j < n; ++j) {
      const double* run = scratch.clamped.data() + lanes_.start[j];
      for (int i = 0; i < lanes_.length[j]; ++i) scratch.lanes[static_cast<std::size_t>(i) * n + j] = run[i];
    }
  }

  // Adds the box's values into the layers of its cells.
  void AddToCells(CellInfo* cells, Scratch& scratch) const {
    if (lanes_.used) {
      const std::size_t n = lanes_.layer.size();
      float* sums = scratch.sums.data();
      for (std::size_t j = 0; j < n; ++j) sums[j] = cells[lanes_.layer[j]].sum;
      AddSideBySide(sums, scratch.lanes.data(), n, lanes_.steps);
      for (std::size_t j = 0; j < n; ++j) {
        CellInfo& cell = cells[lanes_.layer[j]];
        cell.sum = sums[j];
        cell.count = AddToCount(cell.count, lanes_.length[j]);
      }
      return;
    }
    const double* clamped = scratch.clamped.data();
    for (int k = 0; k < run_.job.Z_layers; ++k) {
      for (std::size_t run = layers_.first[k]; run < layers_.first[k + 1]; ++run) {
        AddRun(cells[k], clamped, layers_.runs[run].first, layers_.runs[run].second - layers_.runs[run].first);
      }
    }
  }

  SliceRun& run_;
  const std::size_t rows_;
  const BoxTraces& boxes_;
  const LargeVector<uint32_t>& prefix_;
  const std::vector<int32_t>& shifts_;
  const bool shifted_;
  const LayerSamples layers_;
  const LayerLanes lanes_;
  std::atomic<GenerateSlicesStatus> status_{GenerateSlicesStatus::kDone};
};

// Calls visit(traces, count) for the boxes whose stacked trace is worked out:
// those holding traces, less those whose stacked trace is reused (see
// BoxTraces::ForEachOccupiedBox).
template <typename Visit>
void ForEachDistinctBox(const BoxTraces& boxes, Visit visit) {
  for (std::size_t c = boxes.firstColumn; c < boxes.endColumn; ++c) {
    boxes.ForEachOccupiedBox(c, [&](std::size_t, std::size_t slot, bool same) {
      if (!same) visit(boxes.Traces(slot), boxes.Count(slot));
      return true;
    });
  }
}

// Running sums pay off only when the stacked boxes hold many traces: they
// cost a pass writing twice the grid's bytes plus two rows per run of
// consecutive traces, while summing a trace into a box reads one row of the
// grid, which stays in the cache. The factor weighs that difference.
bool PrefixPaysOff(const BoxTraces& boxes, std::size_t usedTraces) {
  constexpr std::size_t kPrefixRowCost = 8;
  std::size_t runs = 0, summed = 0;
  ForEachDistinctBox(boxes, [&](const int32_t* traces, std::size_t count) {
    runs += CountRuns(traces, count);
    summed += count;
  });
  return kPrefixRowCost * (usedTraces + 2 * runs) < summed;
}

std::size_t UsedTraces(const SliceRun& run) {
  return static_cast<std::size_t>(run.file.grid_cols > 0 ? run.file.grid_cols : 0);
}

// The boxes of the volume's columns (along X) and rows (along Y).
AxisBoxes ColumnBoxes(const SliceJob& job) {
  return {job.X_first, job.cell_Xsize, job.box_Xsize, job.X_columns, job.first_column};
}
AxisBoxes RowBoxes(const SliceJob& job) { return {job.Y_first, job.cell_Ysize, job.box_Ysize, job.Y_rows, job.first_row}; }

// Indexes the boxes of the run's file into `boxes` on up to `threads`
// threads (0: every core); returns whether running sums pay off for them.
bool IndexFileBoxes(const SliceRun& run, BoxTraces& boxes, unsigned threads) {
  FindBoxTraces(run, ColumnBoxes(run.job), RowBoxes(run.job), boxes, threads);
  return PrefixPaysOff(boxes, UsedTraces(run));
}

}  // namespace

SliceStacker::SliceStacker(StackOptions options) : options_(options), workspace_(std::make_unique<Workspace>()) {}

SliceStacker::~SliceStacker() = default;

GenerateSlicesStatus SliceStacker::operator()(SliceRun& run, SliceLog& log, const SideWork& side) {
  // The grid, the positions and the accumulators must match the run's
  // figures; a run filled otherwise is refused rather than overrun.
  const auto rows = static_cast<std::size_t>(run.file.grid_rows > 0 ? run.file.grid_rows : 0);
  const std::size_t used = UsedTraces(run);
  if (run.file.grid.size() < used * rows || run.file.trace_Xval.size() < used || run.file.trace_Yval.size() < used ||
      run.cell_info.size() != CellCount(run.job))
    return GenerateSlicesStatus::kNoTraceStorage;
  try {
    const AxisBoxes xs = ColumnBoxes(run.job), ys = RowBoxes(run.job);
    Workspace& work = *workspace_;
    if (!work.boxesIndexed) work.prefixPays = IndexFileBoxes(run, work.boxes, 0);
    work.boxesIndexed = false;
    if (work.prefixPays) {
      work.prefix.resize((used + 1) * rows);
      PrefixRows(run.file.grid.data(), used, rows, work.prefix.data());
    } else {
      work.prefix.clear();
    }
    std::vector<int32_t> shifts = std::exchange(work.sumShifts, {});
    const bool shifted = !shifts.empty();
    if (!shifted) shifts.assign(rows, 0);
    if (shifts.size() != rows) return GenerateSlicesStatus::kNoTraceStorage;
    FileStacking stacking(run, work.boxes, work.prefix, shifts, shifted);

    // The log lines are written on the log's thread while the boxes are
    // stacked (and the next files are read); they need only which boxes are
    // empty, and the cells are touched by the stacking alone.
    const std::size_t file = work.filesStacked++;
    if (log.IsOpen() && run.log_detail == SliceLogDetail::kSummary) {
      const std::size_t boxes = xs.centre.size() * ys.centre.size();
      const std::string name = file < run.job.data_infilenames.size() ? run.job.data_infilenames[file] : "";
      log.Queue([line = EmptyBoxSummaryLine(name, boxes - OccupiedBoxes(work.boxes).Boxes(), boxes)](LogOutput& out) {
        out.Write(line.data(), line.size());
      });
    } else if (log.IsOpen()) {
      if (!work.logText) work.logText = std::make_shared<EmptyBoxLog>(xs, ys);
      auto occupied = std::make_shared<const OccupiedBoxes>(work.boxes);
      const std::size_t bytes = occupied->Bytes();
      log.Queue([text = work.logText, occupied = std::move(occupied)](LogOutput& out) { text->Write(*occupied, out); },
                bytes);
    }
    return stacking.Run(options_.threads, side);
  } catch (const std::bad_alloc&) {
    return GenerateSlicesStatus::kNoTraceStorage;
  }
}

void SliceStacker::RemoveBackground(SliceRun& run) {
  karvel::RemoveBackground(run.file.grid_cols, run.file.grid_rows, run.file.grid.data(), &run.file.row_statistics,
                           &workspace_->sumShifts);
}

void SliceStacker::IndexBoxes(const SliceRun& run) noexcept {
  Workspace& work = *workspace_;
  work.boxesIndexed = false;
  try {
    // One thread: the others are reading the file meanwhile.
    work.prefixPays = IndexFileBoxes(run, work.boxes, 1);
    work.boxesIndexed = true;
  } catch (const std::bad_alloc&) {
  }
}

bool SliceStacker::IndexBoxesAhead(const SliceRun& next) noexcept {
  try {
    // One thread: the others are stacking the present file meanwhile.
    workspace_->prefixPaysAhead = IndexFileBoxes(next, workspace_->boxesAhead, 1);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void SliceStacker::TakeIndexAhead() {
  std::swap(workspace_->boxes, workspace_->boxesAhead);
  workspace_->prefixPays = workspace_->prefixPaysAhead;
  workspace_->boxesIndexed = true;
}

}  // namespace karvel

#include "core/slice/stacking.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/slice/parallel_for.h"
#include "core/slice/trace_filters.h"

namespace karvel {
namespace {

// Centres and bounds of the boxes along one axis, computed as the stacking
// loop computes them: centre = first + i * cell, bounds = centre -/+ box / 2.
struct AxisBoxes {
  std::vector<double> centre;
  std::vector<double> low;
  std::vector<double> high;
  bool ordered = true;  // bounds never fall from one box to the next

  AxisBoxes(double first, double cell, double box, int count) {
    const auto size = static_cast<std::size_t>(count > 0 ? count : 0);
    centre.resize(size);
    low.resize(size);
    high.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      centre[i] = first + static_cast<double>(static_cast<int>(i)) * cell;
      low[i] = centre[i] - box / 2;
      high[i] = centre[i] + box / 2;
      if (i > 0 && (!(low[i] >= low[i - 1]) || !(high[i] >= high[i - 1]))) ordered = false;
    }
  }

  // Boxes that may hold position v: every box with low <= v < high lies in
  // the range. With ordered bounds the range is found by binary search;
  // otherwise it is every box.
  std::pair<std::size_t, std::size_t> Candidates(double v) const {
    if (!ordered) return {0, centre.size()};
    const auto lo = std::partition_point(high.begin(), high.end(), [v](double h) { return !(v < h); });
    const auto hi = std::partition_point(low.begin(), low.end(), [v](double l) { return l <= v; });
    const auto first = static_cast<std::size_t>(lo - high.begin());
    const auto last = static_cast<std::size_t>(hi - low.begin());
    return {first, std::max(first, last)};
  }

  // The box test itself: closed at the low and open at the high bound.
  bool Holds(std::size_t i, double v) const { return low[i] <= v && v < high[i]; }
};

// The traces of every (column, row) box, as lists of trace indices in rising
// order: the traces of box b are traces[start[b]] .. traces[start[b + 1] - 1].
struct BoxTraces {
  std::vector<std::size_t> start;
  std::vector<int32_t> traces;
};

BoxTraces FindBoxTraces(const SliceJob& job, const AxisBoxes& xs, const AxisBoxes& ys) {
  const std::size_t rows = ys.centre.size();
  const std::size_t boxes = xs.centre.size() * rows;
  const auto used = static_cast<std::size_t>(job.grid_cols);
  BoxTraces result;
  result.start.assign(boxes + 1, 0);
  // Counting pass, then a filling pass in trace order.
  auto forEachBox = [&](auto&& visit) {
    for (std::size_t a = 0; a < used; ++a) {
      const double x = job.trace_Xval[a];
      const double y = job.trace_Yval[a];
      const auto [c0, c1] = xs.Candidates(x);
      const auto [r0, r1] = ys.Candidates(y);
      for (std::size_t c = c0; c < c1; ++c) {
        if (!xs.Holds(c, x)) continue;
        for (std::size_t r = r0; r < r1; ++r) {
          if (ys.Holds(r, y)) visit(c * rows + r, a);
        }
      }
    }
  };
  forEachBox([&](std::size_t box, std::size_t) { ++result.start[box + 1]; });
  for (std::size_t b = 0; b < boxes; ++b) result.start[b + 1] += result.start[b];
  result.traces.resize(result.start[boxes]);
  std::vector<std::size_t> fill(result.start.begin(), result.start.end() - 1);
  forEachBox([&](std::size_t box, std::size_t a) { result.traces[fill[box]++] = static_cast<int32_t>(a); });
  return result;
}

// The samples each layer receives: layer k takes the samples of runs
// runs[first[k]] .. runs[first[k + 1] - 1]. The walk over the samples is that
// of the stacking loop (skip below the box, stop at its top), done once per
// file since it is the same for every (column, row).
struct LayerSamples {
  std::vector<std::size_t> first;
  std::vector<std::pair<int, int>> runs;  // [begin, end) sample ranges
};

LayerSamples FindLayerSamples(const SliceJob& job) {
  LayerSamples result;
  result.first.push_back(0);
  for (int k = 0; k < job.Z_layers; ++k) {
    const double zc = job.Z_first + k * job.cell_Zsize;
    const double z1 = zc - job.box_Zsize / 2;
    const double z2 = zc + job.box_Zsize / 2;
    for (int d = 0; d < job.grid_rows; ++d) {
      const double t = job.start_time + d * job.ns_per_sample;
      if (t < z1) continue;
      if (t >= z2) break;
      if (result.runs.size() > result.first.back() && result.runs.back().second == d) {
        ++result.runs.back().second;
      } else {
        result.runs.emplace_back(d, d + 1);
      }
    }
    result.first.push_back(result.runs.size());
  }
  return result;
}

// Longest run of traces whose 16-bit samples can be summed in 32 bits.
constexpr std::size_t kMaxTracesPer32BitSum = 65536;

// Running sums of the grid's columns along the traces: prefix[a][d] is the
// sum of samples d of traces 0 .. a - 1, kept modulo 2^32. The difference of
// two entries less than kMaxTracesPer32BitSum apart is the exact sum.
std::vector<uint32_t> ColumnPrefixSums(const SliceJob& job) {
  const auto rows = static_cast<std::size_t>(job.grid_rows);
  const auto used = static_cast<std::size_t>(job.grid_cols);
  std::vector<uint32_t> prefix((used + 1) * rows);
  constexpr std::size_t kSampleGrain = 64;
  ParallelFor(rows, kSampleGrain, [&](std::size_t d0, std::size_t d1) {
    for (std::size_t d = d0; d < d1; ++d) prefix[d] = 0;
    for (std::size_t a = 0; a < used; ++a) {
      const uint16_t* column = job.grid.data() + a * rows;
      const uint32_t* before = prefix.data() + a * rows;
      uint32_t* after = prefix.data() + (a + 1) * rows;
      for (std::size_t d = d0; d < d1; ++d) after[d] = before[d] + column[d];
    }
  });
  return prefix;
}

// Number of runs of consecutive trace indices in a box's list.
std::size_t CountRuns(const int32_t* traces, std::size_t count) {
  std::size_t runs = count > 0 ? 1 : 0;
  for (std::size_t i = 1; i < count; ++i) runs += traces[i] != traces[i - 1] + 1;
  return runs;
}

// Per-thread work arrays of one stacked trace.
struct Scratch {
  std::vector<uint32_t> partial;
  std::vector<double> stacked;
  std::vector<double> transformed;
  std::vector<double> envelope;
  explicit Scratch(std::size_t rows) : partial(rows), stacked(rows), transformed(rows), envelope(rows) {}
};

// The engine's work on one file.
class FileStacker {
 public:
  FileStacker(SliceJob& job, const StackOptions& options)
      : job_(job),
        options_(options),
        rows_(static_cast<std::size_t>(job.grid_rows > 0 ? job.grid_rows : 0)),
        xs_(job.X_first, job.cell_Xsize, job.box_Xsize, job.X_columns),
        ys_(job.Y_first, job.cell_Ysize, job.box_Ysize, job.Y_rows) {}

  int Run(std::FILE* log) {
    // The grid, the positions and the accumulators must match the job's
    // figures; a job filled otherwise is refused rather than overrun.
    const auto used = static_cast<std::size_t>(job_.grid_cols > 0 ? job_.grid_cols : 0);
    if (job_.grid.size() < used * rows_ || job_.trace_Xval.size() < used || job_.trace_Yval.size() < used ||
        job_.cell_info.size() != CellCount(job_))
      return 11;
    try {
      boxes_ = FindBoxTraces(job_, xs_, ys_);
      layers_ = FindLayerSamples(job_);
      ChooseSummation();
    } catch (const std::bad_alloc&) {
      return 11;
    }
    std::vector<std::size_t> filled;
    const std::size_t boxCount = boxes_.start.size() - 1;
    for (std::size_t b = 0; b < boxCount; ++b) {
      if (boxes_.start[b + 1] > boxes_.start[b]) filled.push_back(b);
    }

    // The log is written while the boxes are stacked; it only reads the
    // index, and the cells are touched by the stacking alone.
    std::thread logWriter;
    if (log) {
      try {
        logWriter = std::thread([this, log] { WriteEmptyBoxLogSafely(log); });
      } catch (const std::system_error&) {
        WriteEmptyBoxLogSafely(log);
      }
    }
    constexpr std::size_t kBoxGrain = 16;
    ParallelFor(filled.size(), kBoxGrain, [&](std::size_t begin, std::size_t end) {
      if (status_ != 0) return;
      try {
        Scratch scratch(rows_);
        for (std::size_t i = begin; i < end && status_ == 0; ++i) StackBox(filled[i], scratch);
      } catch (const std::bad_alloc&) {
        int none = 0;
        status_.compare_exchange_strong(none, 11);
      }
    }, options_.threads);
    if (logWriter.joinable()) logWriter.join();
    return status_;
  }

 private:
  // Sums from running sums pay off when boxes hold many traces: they cost one
  // pass over the grid plus two rows per run of consecutive traces, against
  // one row per stacked trace.
  void ChooseSummation() {
    const std::size_t boxCount = boxes_.start.size() - 1;
    std::size_t runs = 0;
    for (std::size_t b = 0; b < boxCount; ++b) {
      runs += CountRuns(boxes_.traces.data() + boxes_.start[b], boxes_.start[b + 1] - boxes_.start[b]);
    }
    const std::size_t direct = boxes_.traces.size();
    const std::size_t fromPrefix = static_cast<std::size_t>(job_.grid_cols) + 2 * runs;
    if (2 * fromPrefix < direct) prefix_ = ColumnPrefixSums(job_);
  }

  // Exact sum of every sample over the box's traces, into scratch.stacked.
  void SumBox(const int32_t* traces, std::size_t count, Scratch& scratch) const {
    double* stacked = scratch.stacked.data();
    std::fill(stacked, stacked + rows_, 0.0);
    uint32_t* partial = scratch.partial.data();
    if (!prefix_.empty()) {
      for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && traces[j] == traces[j - 1] + 1 && j - i < kMaxTracesPer32BitSum) ++j;
        const uint32_t* from = prefix_.data() + static_cast<std::size_t>(traces[i]) * rows_;
        const uint32_t* to = prefix_.data() + (static_cast<std::size_t>(traces[j - 1]) + 1) * rows_;
        for (std::size_t d = 0; d < rows_; ++d) stacked[d] += static_cast<uint32_t>(to[d] - from[d]);
        i = j;
      }
      return;
    }
    for (std::size_t i = 0; i < count; i += kMaxTracesPer32BitSum) {
      const std::size_t end = std::min(count, i + kMaxTracesPer32BitSum);
      std::fill(partial, partial + rows_, 0u);
      for (std::size_t t = i; t < end; ++t) {
        const uint16_t* column = job_.grid.data() + static_cast<std::size_t>(traces[t]) * rows_;
        for (std::size_t d = 0; d < rows_; ++d) partial[d] += column[d];
      }
      for (std::size_t d = 0; d < rows_; ++d) stacked[d] += partial[d];
    }
  }

  // Mean trace of the box, turned into the chosen amplitude measure.
  void Transform(std::size_t count, Scratch& scratch) const {
    const double* stacked = scratch.stacked.data();
    double* out = scratch.transformed.data();
    const double n = static_cast<double>(count);
    const double zero = job_.zero_level;
    switch (job_.amp_method) {
      case 1:
        for (std::size_t d = 0; d < rows_; ++d) out[d] = 2 * std::fabs(stacked[d] / n - zero);
        break;
      case 2:
        for (std::size_t d = 0; d < rows_; ++d) {
          const double s = stacked[d] / n - zero;
          out[d] = s * s / 16384;
        }
        break;
      case 3:
        for (std::size_t d = 0; d < rows_; ++d) out[d] = stacked[d] / n * std::sqrt(2.0);
        break;
      case 4:
        for (std::size_t d = 0; d < rows_; ++d) out[d] = stacked[d] / n / 32767;
        break;
      default:
        for (std::size_t d = 0; d < rows_; ++d) out[d] = stacked[d] / n;
        break;
    }
  }

  void StackBox(std::size_t box, Scratch& scratch) {
    const std::size_t count = boxes_.start[box + 1] - boxes_.start[box];
    SumBox(boxes_.traces.data() + boxes_.start[box], count, scratch);
    Transform(count, scratch);
    const double* values = scratch.transformed.data();
    if (job_.envelope == 1) {
      if (EnvelopeOverTrace(static_cast<int>(rows_), values, scratch.envelope.data()) != 0) {
        int none = 0;
        status_.compare_exchange_strong(none, 12);
        return;
      }
      values = scratch.envelope.data();
    }
    const std::size_t rowsY = ys_.centre.size();
    CellInfo* cells = job_.cell_info.data() + CellIndex(job_, static_cast<int>(box / rowsY),
                                                        static_cast<int>(box % rowsY), 0);
    for (int k = 0; k < job_.Z_layers; ++k) {
      CellInfo& cell = cells[k];
      for (std::size_t run = layers_.first[k]; run < layers_.first[k + 1]; ++run) {
        for (int d = layers_.runs[run].first; d < layers_.runs[run].second; ++d) {
          const double v = values[d] < 0 ? 0.0 : values[d] > 65535 ? 65535.0 : values[d];
          cell.sum = static_cast<float>(static_cast<double>(cell.sum) + v);
          cell.count = cell.count + 1.0f;
        }
      }
    }
  }

  // The log is a diagnostic: running out of storage while writing it cuts it
  // short but does not stop the run.
  void WriteEmptyBoxLogSafely(std::FILE* log) const {
    try {
      WriteEmptyBoxLog(log);
    } catch (const std::bad_alloc&) {
    }
  }

  // Two lines per empty box, in (column, row) order. The bounds of a column
  // and of a row are the same in every line, so their text is made once.
  void WriteEmptyBoxLog(std::FILE* log) const {
    auto format = [](const char* axis, double centre, double low, double high) {
      char text[128];
      std::snprintf(text, sizeof text, ", %s = %g, %s1 = %g, %s2 = %g", axis, centre, axis, low, axis, high);
      return std::string(text);
    };
    std::vector<std::string> xText, yText;
    for (std::size_t c = 0; c < xs_.centre.size(); ++c) xText.push_back(format("x", xs_.centre[c], xs_.low[c], xs_.high[c]));
    for (std::size_t r = 0; r < ys_.centre.size(); ++r) yText.push_back(format("y", ys_.centre[r], ys_.low[r], ys_.high[r]));

    std::string buffer;
    constexpr std::size_t kFlushBytes = 1 << 20;
    buffer.reserve(kFlushBytes + 512);
    const std::size_t rowsY = ys_.centre.size();
    for (std::size_t c = 0; c < xs_.centre.size(); ++c) {
      const std::string column = "col = " + std::to_string(c) + ", row = ";
      for (std::size_t r = 0; r < rowsY; ++r) {
        const std::size_t box = c * rowsY + r;
        if (boxes_.start[box + 1] > boxes_.start[box]) continue;
        buffer += column;
        buffer += std::to_string(r);
        buffer += kTextLineEnd;
        buffer += "stack_count = 0";
        buffer += xText[c];
        buffer += yText[r];
        buffer += kTextLineEnd;
        if (buffer.size() >= kFlushBytes) {
          std::fwrite(buffer.data(), 1, buffer.size(), log);
          buffer.clear();
        }
      }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), log);
  }

  SliceJob& job_;
  const StackOptions& options_;
  const std::size_t rows_;
  const AxisBoxes xs_;
  const AxisBoxes ys_;
  BoxTraces boxes_;
  LayerSamples layers_;
  std::vector<uint32_t> prefix_;
  std::atomic<int> status_{0};
};

}  // namespace

int StackFile(SliceJob& job, std::FILE* log, const StackOptions& options) {
  try {
    FileStacker stacker(job, options);
    return stacker.Run(log);
  } catch (const std::bad_alloc&) {
    return 11;
  }
}

}  // namespace karvel
